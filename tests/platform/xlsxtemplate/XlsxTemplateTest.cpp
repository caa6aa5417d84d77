/*
 * Fills workbook templates from the Templ folder beside the test binary and reads the results back
 * cell by cell. fillTemplate takes a template path, an output path and a TemplateData of named
 * tags and an optional list table. Tags replace placeholders in the cells. The list row is
 * repeated once per table row, with the rows below pushed down, and the total is summed over the
 * list. The tests also check the error message for a missing, broken or unwritable case, and that
 * only the result file is left in the output folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "fixtures/XlsxCells.h"
#include "platform/data/MemTable.h"
#include "platform/xlsxtemplate/XlsxTemplate.h"

using namespace xlsxtemplate;

namespace {

// The templates installed beside the test programs, as beside the program.
QString templatesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templ");
}

// Builds an open JOURNAL table of count rows, left on its first row. Each mark carries <, & and
// guillemets so that escaping in the written sheet is exercised, and onsum is 25 times the row
// number.
std::unique_ptr<data::MemTable> journal(int count) {
    auto t = std::make_unique<data::MemTable>(QStringLiteral("JOURNAL"));
    t->addField(QStringLiteral("mark"), data::FieldType::WideString, 255);
    t->addField(QStringLiteral("amount"), data::FieldType::Float);
    t->addField(QStringLiteral("price"), data::FieldType::Float);
    t->addField(QStringLiteral("onsum"), data::FieldType::Float);
    t->addField(QStringLiteral("recnomer"), data::FieldType::Integer);
    t->open();
    for (int i = 1; i <= count; ++i)
        t->appendRow({QStringLiteral("Товар <%1> & «Ко»").arg(i), 2.5, 10.0 * i, 25.0 * i, i});
    t->first();
    return t;
}

// Hidden files are listed too, so a leftover temporary file beside the result would show up.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(XlsxTemplate, TagsListRowsAndSumsAreFilled) {
    QTemporaryDir dir;
    auto list = journal(3);
    TemplateData d;
    d.list = list.get();
    d.tags.insert(QStringLiteral("NOMER"), QStringLiteral("42"));
    d.tags.insert(QStringLiteral("data"), QStringLiteral("05.03.2024"));
    d.tags.insert(QStringLiteral("otkogo"), QStringLiteral("ИП Смирнова О.В."));
    d.tags.insert(QStringLiteral("sumpropis"),
                  QStringLiteral("Всего на сумму:  сто пятьдесят рублей 00 копеек"));
    const QString out = dir.filePath(QStringLiteral("накладная.xlsx"));
    fillTemplate(QDir(templatesDir()).filePath(QStringLiteral("Nakladna.xl")), out, d);

    const XlsxCells c = XlsxCells::read(out);
    EXPECT_EQ(c[QStringLiteral("A1")], QStringLiteral("НАКЛАДНАЯ № 42"));
    EXPECT_EQ(c[QStringLiteral("A2")], QStringLiteral("от 05.03.2024"));
    EXPECT_EQ(c[QStringLiteral("B4")], QStringLiteral("ИП Смирнова О.В."));
    // The list row is printed once per line, as numbers where the field is one.
    for (int i = 1; i <= 3; ++i) {
        // The list starts at row 8: i = 1 gives row 8 and i = 3 gives row 10.
        const QString row = QString::number(7 + i);
        EXPECT_EQ(c[QStringLiteral("A") + row], QString::number(i));
        EXPECT_EQ(c[QStringLiteral("B") + row], QStringLiteral("Товар <%1> & «Ко»").arg(i));
        EXPECT_EQ(c[QStringLiteral("C") + row], QStringLiteral("2.5"));
        // onsum is written as a numeric cell holding 25, 50 and 75.
        EXPECT_TRUE(c.isNumber(QStringLiteral("E") + row));
        EXPECT_EQ(c[QStringLiteral("E") + row], QString::number(25 * i));
    }
    // The rows below moved down by two, the total and its merge with them.
    EXPECT_EQ(c[QStringLiteral("D11")], QStringLiteral("Итого:"));
    // 150 is the sum of onsum, 25 + 50 + 75.
    EXPECT_EQ(c[QStringLiteral("E11")], QStringLiteral("150"));
    EXPECT_EQ(c[QStringLiteral("A13")], QStringLiteral("Всего на сумму:  сто пятьдесят рублей 00 копеек"));
    // On failure the message lists all merged ranges, to show where the merge ended up.
    EXPECT_TRUE(c.merges.contains(QStringLiteral("A13:E14")))
        << c.merges.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(c.merges.contains(QStringLiteral("A1:E1")));
    // Only the result is in the folder, so writing left no temporary file behind.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("накладная.xlsx")});
}

TEST(XlsxTemplate, EmptyListDropsTheRowAndUnknownTagsPrintEmpty) {
    QTemporaryDir dir;
    auto list = journal(0);
    TemplateData d;
    d.list = list.get();
    const QString out = dir.filePath(QStringLiteral("чек.xlsx"));
    fillTemplate(QDir(templatesDir()).filePath(QStringLiteral("Chek.xl")), out, d);
    const XlsxCells c = XlsxCells::read(out);
    // With no tags given, the number and date placeholders print as empty text, leaving the double
    // space before "от" and the trailing space.
    EXPECT_EQ(c[QStringLiteral("A6")], QStringLiteral("ТОВАРНЫЙ ЧЕК №  от "));
    EXPECT_EQ(c[QStringLiteral("D9")], QStringLiteral("Итого:"));
    // With no list rows, the total sits on row 9 and sums to 0.
    EXPECT_EQ(c[QStringLiteral("E9")], QStringLiteral("0"));
    // A1 holds the shop tag in this template, and it stays empty because no tag was given.
    EXPECT_TRUE(c[QStringLiteral("A1")].isEmpty());
}

TEST(XlsxTemplate, FailuresLeaveNothingBehind) {
    QTemporaryDir dir;
    TemplateData d;
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    // A missing template.
    try {
        // The template is looked for in a Templ folder inside the empty temporary directory, and
        // that folder does not exist.
        fillTemplate(dir.filePath(QStringLiteral("Templ/Chek.xl")), out, d);
        FAIL();
    } catch (const ETemplateError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не найден шаблон"))) << e.message().toStdString();
    }
    // A file that is no workbook.
    const QString foreign = dir.filePath(QStringLiteral("Chek.xl"));
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text under a template's name must be reported as damaged, not read.
        f.write("это не книга Excel");
    }
    try {
        fillTemplate(foreign, out, d);
        FAIL();
    } catch (const ETemplateError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("поврежден"))) << e.message().toStdString();
    }
    // A folder that is not there, and one that cannot be written.
    const QString tpl = QDir(templatesDir()).filePath(QStringLiteral("Chek.xl"));
    // Writing into a folder that does not exist also fails with ETemplateError.
    EXPECT_THROW(fillTemplate(tpl, dir.filePath(QStringLiteral("нет/out.xlsx")), d), ETemplateError);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // The owner gets read and enter rights only, with no write.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // When the process can write despite the permission, the folder stays writable and this part
    // is skipped.
    if (!QFileInfo(locked).isWritable()) {
        try {
            fillTemplate(tpl, QDir(locked).filePath(QStringLiteral("out.xlsx")), d);
            FAIL();
        } catch (const ETemplateError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Нет права записи")))
                << e.message().toStdString();
        }
        // The failed write leaves no partial file in the locked folder.
        EXPECT_TRUE(filesIn(locked).isEmpty());
    }
    // Write permission is given back so the temporary directory can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Only files are listed, so the locked folder is not counted. The foreign file is all that
    // remains, and none of the failed calls left anything.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Chek.xl")});
}

TEST(XlsxTemplate, AnExistingResultIsReplacedWhole) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("чек.xlsx"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A non-workbook file already at the output path must be overwritten, not read or
        // reported.
        f.write("старый");
    }
    TemplateData d;
    d.tags.insert(QStringLiteral("shop"), QStringLiteral("Магазин"));
    fillTemplate(QDir(templatesDir()).filePath(QStringLiteral("Chek.xl")), out, d);
    EXPECT_EQ(XlsxCells::read(out)[QStringLiteral("A1")], QStringLiteral("Магазин"));
    // The old file is replaced in place, with no copy left beside it.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("чек.xlsx")});
}
