/*
 * Tests the goods movements panel as its neighbours see it: the prompts and dates it opens with,
 * which drags it accepts, what a drop fetches from the catalogue, what a double-click sends to the
 * waybill window, how the date editors reload the lines, and how the module registers it.
 * Neighbours answers the catalogue's command on the mediator and records the waybill window's
 * commands. Panel builds the panel over the shop fixture with a fixed today.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "MovementsFixture.h"
#include "core/CommandListener.h"
#include "core/GoodsMime.h"
#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "movements/MovementsModule.h"
#include "movements/PromptGrid.h"
#include "movements/frGoodsMvmnts.h"
#include "shared/shell/ActionRegistry.h"

using movements::TfrGoodsMvmnts;

namespace {

// The catalogue and the waybill window as the panel meets them through the mediator: the catalogue
// answers with its selected articles, the waybill window's commands are written down.
class Neighbours : public Mediator::TCommandListener {
public:
    // The listener joins the shared mediator in the constructor and leaves it in the destructor,
    // so a destroyed listener never receives later commands.
    Neighbours() { Mediator::TMediator::Instance().Add(this); }
    ~Neighbours() override { Mediator::TMediator::Instance().Remove(this); }
    void Execute(Mediator::TCustomCommand& command) override {
        // The catalogue's answer: the selected ids as text, with the command marked done.
        if (auto* c = dynamic_cast<Mediator::TGetSelectedIdgoodsCommand*>(&command)) {
            c->Result = selected;
            c->SetState(Mediator::TCustomCommand::csDone);
        } else if (dynamic_cast<Mediator::TCreateNakladFormCommand*>(&command)) {
            log << QStringLiteral("open");
        } else if (auto* f = dynamic_cast<Mediator::TFindNakladFormCommand*>(&command)) {
            log << QStringLiteral("find %1").arg(f->Idnakl);
        } else if (auto* s = dynamic_cast<Mediator::TSelectIdoperCmd*>(&command)) {
            log << QStringLiteral("line %1").arg(s->Idoper);
        }
    }
    QString selected;
    QStringList log;
};

class Panel : public ::testing::Test {
protected:
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    MovementsShop shop;
    QWidget catalogue;
    // Declared last, so the panel is destroyed before catalogue and before the shop whose database
    // it reads.
    std::unique_ptr<TfrGoodsMvmnts> frame =
        std::make_unique<TfrGoodsMvmnts>(&catalogue, &catalogue, shop.db.connPtr(), &MovementsShop::today);
};

}  // namespace

TEST_F(Panel, EmptyPanelShowsItsPromptsAndTheLastSixtyDays) {
    EXPECT_TRUE(frame->MasterGrid()->IsPromptShown());
    EXPECT_EQ(frame->MasterGrid()->Prompt(), QStringLiteral("<Перетащите сюда товары>"));
    EXPECT_TRUE(frame->DetailGrid()->IsPromptShown());
    EXPECT_EQ(frame->DetailGrid()->Prompt(), QStringLiteral("<нет данных для отображения>"));
    // The default period, 60 days back from the fixed today.
    EXPECT_EQ(frame->DateFromEdit()->date(), QDate(2009, 1, 14));
    EXPECT_EQ(frame->DateToEdit()->date(), QDate(2009, 3, 15));
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(Panel, TakesDragsOnlyFromTheCataloguesGoodsGrid) {
    TDBGridEh goodsGrid;
    goodsGrid.setObjectName(QStringLiteral("GoodsGrid"));
    TDBGridEh otherGrid;
    otherGrid.setObjectName(QStringLiteral("grdMovements"));
    QTableView plainView;
    plainView.setObjectName(QStringLiteral("GoodsGrid"));
    std::unique_ptr<QMimeData> goods(GoodsMime::goodsData({shop.hammer}));
    std::unique_ptr<QMimeData> section(GoodsMime::sectionData(1));
    // Only a TDBGridEh named GoodsGrid that carries goods data is accepted. Section data, another
    // grid name, a plain view with the right name and a drag with no source widget are all
    // refused.
    EXPECT_TRUE(TfrGoodsMvmnts::AcceptsDrag(&goodsGrid, goods.get()));
    EXPECT_FALSE(TfrGoodsMvmnts::AcceptsDrag(&goodsGrid, section.get()));
    EXPECT_FALSE(TfrGoodsMvmnts::AcceptsDrag(&otherGrid, goods.get()));
    EXPECT_FALSE(TfrGoodsMvmnts::AcceptsDrag(&plainView, goods.get()));
    EXPECT_FALSE(TfrGoodsMvmnts::AcceptsDrag(nullptr, goods.get()));  // from another program
}

TEST_F(Panel, DropTakesTheCataloguesSelectionAndDoubleClickOpensTheWaybillOnItsLine) {
    Neighbours others;
    // A leading blank and a trailing comma, as the catalogue writes the list.
    others.selected = QStringLiteral(" %1,").arg(shop.hammer);  // as the catalogue writes it
    frame->DropGoods();
    // The second drop brings the same article again; the master still holds one row.
    frame->DropGoods();  // the same article again
    EXPECT_EQ(frame->Movements().Master().recordCount(), 1);
    EXPECT_FALSE(frame->MasterGrid()->IsPromptShown());
    // The detail grid shows the hammer's two lines in the default period, 806 and 803.
    EXPECT_EQ(frame->DetailGrid()->model()->rowCount(), 2);

    data::Dataset& lines = frame->Movements().Detail();
    ASSERT_TRUE(lines.locate(QStringLiteral("idoper"), 803));
    frame->OpenCurrentLine();
    EXPECT_EQ(others.log,
              (QStringList{QStringLiteral("open"), QStringLiteral("find 57"), QStringLiteral("line 803")}));

    // A catalogue that answers with something else than article numbers adds nothing.
    others.selected = QStringLiteral("0) or (1=1");
    // A non-numeric answer is refused with EGoodsMovementsError, and the master keeps its one row.
    EXPECT_THROW(frame->DropGoods(), movements::EGoodsMovementsError);
    EXPECT_EQ(frame->Movements().Master().recordCount(), 1);
}

TEST_F(Panel, DateEditorsReloadTheLinesAndClearAllEmptiesThePanel) {
    frame->Movements().AddArticles(shop.ids({shop.hammer}));
    EXPECT_EQ(frame->DetailGrid()->model()->rowCount(), 2);
    // Each date change reloads at once: ending on 16 March adds 804, and starting on 15 March
    // leaves 803 and 804.
    frame->DateToEdit()->setDate(QDate(2009, 3, 16));
    EXPECT_EQ(frame->DetailGrid()->model()->rowCount(), 3);
    frame->DateFromEdit()->setDate(QDate(2009, 3, 15));
    EXPECT_EQ(frame->DetailGrid()->model()->rowCount(), 2);
    EXPECT_EQ(frame->DetailGrid()->columnTitle(1), QStringLiteral("№ наклад"));

    // Clearing shows both prompts again.
    frame->ClearAll();
    EXPECT_TRUE(frame->MasterGrid()->IsPromptShown());
    EXPECT_TRUE(frame->DetailGrid()->IsPromptShown());
}

TEST_F(Panel, ModuleFillsTheCataloguesSeamAndXAsksToClose) {
    shell::TActionRegistry registry;
    movements::RegisterModule(registry);
    // Registration adds the actSumRest working window and fills the catalogue's panel seam.
    EXPECT_TRUE(registry.workingWindow(QStringLiteral("actSumRest")));
    auto& seam = TModuleSeams::instance().goodsMovementsFrame;
    ASSERT_TRUE(seam);
    std::unique_ptr<QWidget> made(seam(&catalogue, nullptr, shop.db.connPtr()));
    auto* panel = qobject_cast<TfrGoodsMvmnts*>(made.get());
    ASSERT_TRUE(panel);
    // The seam is held by a shared instance, so it is reset to keep later tests from using it.
    seam = nullptr;

    QSignalSpy closing(panel, &TfrGoodsMvmnts::closeRequested);
    auto* x = panel->findChild<QToolButton*>(QStringLiteral("btnClose"));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->toolTip(), QStringLiteral("Закрыть"));
    // One click on the close button emits closeRequested once.
    x->click();
    EXPECT_EQ(closing.count(), 1);
}
