/*
 * Tests ExportToExcel and TExcelExport::freeFileName in a temporary folder. SetUp redirects the
 * export folder there, swaps the file opener for one that records paths, and builds a two-row
 * model with text, integer, real, date and empty cells. Dialogs are scripted so that messages are
 * captured. TearDown restores the folder and the previous opener.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "core/ExcelExport.h"
#include "fixtures/ScriptedDialogsScope.h"

namespace {

class ExcelExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        TExcelExport::setFolder(dir.filePath("ExcelFiles"));
        // setOpener returns the opener it replaces, which is kept for TearDown.
        previousOpener = TExcelExport::setOpener([this](const QString& path) { opened << path; });
        model.setHorizontalHeaderLabels({"Наименование", "Кол-во", "Цена", "Дата"});
        model.appendRow({new QStandardItem("Гречка"), item(12), item(54.5), item(QDate(2026, 12, 1))});
        model.appendRow({new QStandardItem("Рис"), item(3), item(80.0), item(QVariant())});
    }
    void TearDown() override {
        TExcelExport::setFolder(QString());
        TExcelExport::setOpener(previousOpener);
    }
    static QStandardItem* item(const QVariant& v) {
        auto* i = new QStandardItem;
        i->setData(v, Qt::EditRole);
        return i;
    }
    QString folder() const { return dir.filePath("ExcelFiles"); }

    QTemporaryDir dir;
    ScriptedDialogsScope dialogs;
    QStandardItemModel model;
    QStringList opened;
    TExcelExport::Opener previousOpener;
};

bool isWorkbook(const QString& path) {
    QFile f(path);
    // An xlsx file is a zip archive starting with "PK", and the size bound rejects a nearly empty
    // file.
    return f.open(QIODevice::ReadOnly) && f.read(2) == "PK" && f.size() > 1000;
}

TEST_F(ExcelExportTest, WritesIntoTheFolderAndOpensTheFile) {
    const QString path = ExportToExcel(&model, "Заказ", "Заказ поставщику\nООО Ромашка", "на 01.12.2026");
    EXPECT_EQ(path, folder() + "/Заказ.xlsx");
    EXPECT_TRUE(isWorkbook(path));
    EXPECT_EQ(opened, QStringList({path}));
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(ExcelExportTest, ATakenNameGetsTheNextNumber) {
    const QString first = ExportToExcel(&model, "Заказ", "h", "s", {0, 1});
    const QString second = ExportToExcel(&model, "Заказ", "h", "s");
    const QString third = ExportToExcel(&model, "Заказ", "h", "s");
    EXPECT_EQ(first, folder() + "/Заказ.xlsx");
    EXPECT_EQ(second, folder() + "/Заказ_1.xlsx");
    EXPECT_EQ(third, folder() + "/Заказ_2.xlsx");
    // freeFileName takes the lowest free suffix, so the removed _1 is offered again although _2
    // exists.
    QFile::remove(second);  // a gap is filled first
    EXPECT_EQ(TExcelExport::freeFileName(folder(), "Заказ"), folder() + "/Заказ_1.xlsx");
    for (const QString& p : {first, third}) EXPECT_TRUE(isWorkbook(p));
}

TEST_F(ExcelExportTest, NameCannotLeaveTheFolder) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Each name, including ones with separators, colons and quotes, maps to the listed file
    // directly inside the folder. An empty name gets a default base name.
    const Case cases[] = {
        {"../../etc/passwd", "_.._etc_passwd.xlsx"},
        {"Заказ: ООО \"Ромашка\"", "Заказ_ ООО _Ромашка_.xlsx"},
        {"a\\b", "a_b.xlsx"},
        {"", "Отчет.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TExcelExport::freeFileName(folder(), c.name), folder() + "/" + QString::fromUtf8(c.file))
            << c.name;
}

TEST_F(ExcelExportTest, FailureShowsTheMessage) {
    // With a plain file where the folder should be, the export cannot write. It returns an empty
    // path, shows exactly one error box and never calls the opener.
    QFile blocker(folder());  // a plain file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(ExportToExcel(&model, "Заказ", "h", "s").isEmpty());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text, "Не удалось создать отчет в Excel");
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Error);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
