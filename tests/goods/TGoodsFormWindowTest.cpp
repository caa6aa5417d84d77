/*
 * Checks how the catalogue window works with the rest of the program: the data module it was
 * given, the Mediator broadcasts, the registry that keeps its layout, the TModuleSeams hook that
 * supplies the goods movements frame, and the rule that keeps it above other windows. Several
 * effects arrive by posted events, so tests deliver them with sendPostedEvents before checking.
 * LookupRefreshCounter counts one kind of broadcast, and MovementsFrame is what the hook hands the
 * form.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include "CatalogueFixture.h"
#include "core/CommandListener.h"
#include "core/IMyRegistry.h"
#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "db/DataMod.h"
#include "shared/windows/StayOnTopInProgram.h"

using namespace goods;

namespace {

// Counts the refreshes of the goods lookups, as the waybill window receives them.
class LookupRefreshCounter : public Mediator::TCommandListener {
public:
    // Registering in the constructor and removing in the destructor tie the counter to its scope.
    // It hears commands only while its test runs.
    LookupRefreshCounter() { Mediator::TMediator::Instance().Add(this); }
    ~LookupRefreshCounter() override { Mediator::TMediator::Instance().Remove(this); }
    void Execute(Mediator::TCustomCommand& command) override {
        // Only lookup-refresh commands are counted. Any other command passes without effect.
        if (dynamic_cast<Mediator::TRefreshLookupsByGoodsTableCommand*>(&command)) ++count;
    }
    int count = 0;
};

// Insert, set the name, then post: the post is the stored change the window reacts to.
void storeArticle(Catalogue& c, const QString& name) {
    c.goods().insert();
    c.goods().setValue(QStringLiteral("mark"), name);
    c.goods().post();
}

// The goods movements frame as the movements module gives it: it asks to be closed.
class MovementsFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    // Declared only, so moc can generate it. The form is expected to connect to it.
    void closeRequested();
};

}  // namespace

TEST(TGoodsFormWindow, StoredChangeReopensTheMainGoodsListAndRefreshesLookups) {
    Catalogue c;
    LookupRefreshCounter lookups;
    c.select(c.paint);
    // The main data module the window was given: its goods list feeds the waybill's article pickers.
    db::TDataMod& module = **c.data;
    storeArticle(c, QStringLiteral("Олифа"));
    const qint64 id = c.goods().value(QStringLiteral("idgoods")).toLongLong();
    // Right after the post, the main goods list does not hold the article yet. Its reopening is
    // posted and runs only when the form's events are delivered.
    EXPECT_FALSE(module.GoodsTable.locate(QStringLiteral("idgoods"), id));
    QCoreApplication::sendPostedEvents(c.form);
    EXPECT_TRUE(module.GoodsTable.isActive());
    EXPECT_TRUE(module.GoodsTable.locate(QStringLiteral("idgoods"), id));
    // One stored change, one broadcast.
    EXPECT_EQ(lookups.count, 1);

    // Hiding an article is a stored change too.
    c.goods().deleteRecord();
    QCoreApplication::sendPostedEvents(c.form);
    EXPECT_EQ(lookups.count, 2);
}

TEST(TGoodsFormWindow, ArticleCreatedElsewhereShowsAfterTheReopenMessage) {
    Catalogue c;
    c.select(c.paint);
    // A row written straight to the database is not in the open dataset until the form reopens it.
    const qint64 id = c.db.addArticle(c.paint, QStringLiteral("Лак"));  // as the waybill window does
    EXPECT_FALSE(c.goods().locate(QStringLiteral("idgoods"), id));
    // Posting an event of reopenGoodsEventType brings the row in, so the footer then counts 11.
    QCoreApplication::postEvent(c.form, new QEvent(QEvent::Type(TGoodsForm::reopenGoodsEventType())));
    QCoreApplication::sendPostedEvents(c.form);
    EXPECT_TRUE(c.goods().locate(QStringLiteral("idgoods"), id));
    EXPECT_EQ(c.grid().footerText(TGoodsGrid::colRecnomer), QStringLiteral("11"));
}

TEST(TGoodsFormWindow, LayoutIsKeptBetweenRuns) {
    // main is declared before c, so it is destroyed after it.
    QMainWindow main;  // outlives the catalogue it owns
    Catalogue c(false);
    c.open(&main);
    EXPECT_FALSE(
        CreateMyRegistry()->ReadBool(QStringLiteral("GoodsForm"), QStringLiteral("IsFirstLoad"), true));
    EXPECT_EQ(c.form->minimumSize(), QSize(780, 400));

    c.form->setGeometry(40, 60, 900, 520);
    c.grid().setColumnWidth(TGoodsGrid::colMark, c.grid().columnWidth(TGoodsGrid::colMark) + 75);
    const int name = c.grid().columnWidth(TGoodsGrid::colMark);
    c.form->findChild<QAction*>(QStringLiteral("tm3"))->setChecked(true);
    c.form->findChild<QAction*>(QStringLiteral("tbxtmDoRound"))->setChecked(false);
    // Reopening with the same parent must restore the size, the widened name column and both menu
    // toggles.
    c.open(&main);
    EXPECT_EQ(c.form->size(), QSize(900, 520));
    EXPECT_EQ(c.grid().columnBaseWidth(TGoodsGrid::colMark), name);  // the columns' widths too
    EXPECT_TRUE(c.form->findChild<QAction*>(QStringLiteral("tm3"))->isChecked());
    EXPECT_FALSE(c.form->findChild<QAction*>(QStringLiteral("tbxtmDoRound"))->isChecked());
}

TEST(TGoodsFormWindow, GoodsMovementsPanelComesOnceAndGoesAfterItsTimer) {
    Catalogue c;
    MovementsFrame* frame = nullptr;
    // The hook builds the frame as a child of the parent the form passes and records it. The
    // connection it gets must be set.
    TModuleSeams::instance().goodsMovementsFrame = [&frame](QWidget*, QWidget* parent,
                                                            const sql::ConnectionPtr& conn) -> QWidget* {
        EXPECT_TRUE(conn);  // the catalogue's own connection
        frame = new MovementsFrame(parent);
        return frame;
    };
    c.form->ShowGoodsMovements();
    // A second call reuses the panel: exactly one child keeps that name.
    c.form->ShowGoodsMovements();
    EXPECT_EQ(c.form->findChildren<QWidget*>(QStringLiteral("GoodsMvmntsPanel1")).size(), 1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->parentWidget(), c.form->goodsMovementsPanel());

    emit frame->closeRequested();
    // The panel survives the signal, so the frame is not destroyed while it is still emitting.
    EXPECT_TRUE(c.form->goodsMovementsPanel());  // not inside the frame's own handler
    auto* timer = c.form->findChild<QTimer*>(QStringLiteral("GoodsMvmntsCloseTimer"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 500);
    // Calling timeout directly runs the delayed close at once. The DeferredDelete pass then
    // disposes of what it scheduled.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(c.form->goodsMovementsPanel());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clearing the hook leaves no frame provider, so the next call throws Exception and creates no
    // panel.
    TModuleSeams::instance().goodsMovementsFrame = nullptr;

    // Without the reports module the user is told so.
    EXPECT_THROW(c.form->ShowGoodsMovements(), Exception);
    EXPECT_TRUE(c.form->findChildren<QWidget*>(QStringLiteral("GoodsMvmntsPanel1")).isEmpty());
}

TEST(TGoodsFormWindow, StaysAboveOrdinaryWindowsOfTheProgramOnly) {
    QWidget catalogue;
    QWidget journal;
    QDialog message;
    catalogue.show();
    journal.show();
    message.show();
    // Raising applies over an ordinary visible window of the program. It does not apply over the
    // catalogue itself, over a dialog, or while the catalogue is minimized.
    EXPECT_TRUE(windows::TStayOnTopInProgram::shouldRaiseOver(&catalogue, journal.windowHandle()));
    EXPECT_FALSE(windows::TStayOnTopInProgram::shouldRaiseOver(&catalogue, catalogue.windowHandle()));
    EXPECT_FALSE(windows::TStayOnTopInProgram::shouldRaiseOver(&catalogue, message.windowHandle()));
    catalogue.showMinimized();
    EXPECT_FALSE(windows::TStayOnTopInProgram::shouldRaiseOver(&catalogue, journal.windowHandle()));
}

#include "TGoodsFormWindowTest.moc"
