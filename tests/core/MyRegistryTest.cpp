/*
 * Tests the settings store from CreateMyRegistry and the direct ReadReg/WriteReg functions against
 * the temporary INI file that TempSettings provides. Each test gets a new fixture, so the file
 * starts with no keys. Values written through one store object are read back through a new store
 * object or a raw QSettings, which shows that nothing stays cached in memory. Dictionaries and
 * fonts are stored as subkeys of a section, and the direct functions keep integers as text.
 * Failure cases check both the exception type and its message.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "core/MyDictionary.h"
#include "core/MyRegistry.h"
#include "core/RegFunctions.h"
#include "fixtures/TempSettings.h"
#include "platform/settings/AppSettings.h"

namespace {

// TempSettings is declared before reg, so it is set up before CreateMyRegistry runs and is torn
// down only after reg is released, because members are destroyed in reverse order.
class MyRegistryTest : public ::testing::Test {
protected:
    TempSettings temp;
    IMyRegistryPtr reg = CreateMyRegistry();
};

// Plain reads, a font read for a missing key, and deletes of absent entries must leave the store
// untouched. Afterwards the settings hold no keys at all and the program file was never created.
TEST_F(MyRegistryTest, ReadsReturnDefaultsAndNeverCreateKeys) {
    EXPECT_EQ(reg->ReadString("Connect", "RemoteDbs", "none"), "none");
    EXPECT_EQ(reg->ReadInteger("Currency", "SelCurrncy", 0), 0);
    EXPECT_EQ(reg->ReadInteger("TGoodsForm", "SelNodeID", -1), -1);
    EXPECT_TRUE(reg->ReadBool("TJournalForm", "IsFirstLoad", true));
    EXPECT_EQ(reg->ReadDict("Actions", "LastActions")->Count(), 0);
    TMyFont font;
    reg->ReadFont("Cennic", "MarkFont", &font);
    // DeleteKey and DeleteValue return false when there was nothing to delete.
    EXPECT_FALSE(reg->DeleteKey("Cennic", "MarkFont"));
    EXPECT_FALSE(reg->DeleteValue("Connect", "RemoteDbs"));
    EXPECT_EQ(ReadRegString("TBznalForm", "CurrBuyer", "x"), "x");
    EXPECT_EQ(ReadRegInteger("TBznalForm", "CurrBuyer", 0), 0);

    settings::AppSettings store;
    EXPECT_FALSE(store.keyExists("Connect"));
    EXPECT_FALSE(store.keyExists("Cennic"));
    EXPECT_TRUE(store.qsettings().allKeys().isEmpty());
    EXPECT_FALSE(QFile::exists(temp.programFile()));
}

// Writes one value of each type, then reads them back through a second store object and through a
// raw QSettings on the same file.
TEST_F(MyRegistryTest, TypedValuesRoundTripThroughTheFile) {
    // The non-ASCII file name checks that Cyrillic text survives the file encoding.
    reg->WriteString("Connect", "RemoteDbs", "/home/shop/Магазин.db");
    reg->WriteInteger("Currency", "SelCurrncy", 2);
    // A negative integer must come back with its sign and must not be replaced by the default 4.
    reg->WriteInteger("Cennic", "ColumnsCount", -4);
    reg->WriteBool("TNakladForm", "IsFirstLoad", false);
    reg->WriteBool("Cennic", "AutoSize", true);
    ASSERT_TRUE(QFile::exists(temp.programFile()));

    auto again = CreateMyRegistry();  // nothing is cached between store objects
    EXPECT_EQ(again->ReadString("Connect", "RemoteDbs", ""), "/home/shop/Магазин.db");
    EXPECT_EQ(again->ReadInteger("Currency", "SelCurrncy", 0), 2);
    EXPECT_EQ(again->ReadInteger("Cennic", "ColumnsCount", 4), -4);
    EXPECT_FALSE(again->ReadBool("TNakladForm", "IsFirstLoad", true));
    EXPECT_TRUE(again->ReadBool("Cennic", "AutoSize", false));

    // The file read afresh by another settings object (as the next start of the program does).
    QSettings file(temp.programFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Connect/RemoteDbs").toString(), "/home/shop/Магазин.db");
    EXPECT_EQ(file.value("Currency/SelCurrncy").toInt(), 2);
    // Booleans are stored as the numbers 0 and 1, so false reads back as 0;
    // ReadDictReadsEveryValueAsText shows true stored as "1".
    EXPECT_EQ(file.value("TNakladForm/IsFirstLoad").toInt(), 0);
}

// The default true is returned until false is written, and the false value persists into a new
// store object.
TEST_F(MyRegistryTest, IsFirstLoadIsTrueUntilTheFirstOpening) {
    EXPECT_TRUE(reg->ReadBool("TUPlatezhkaForm", "IsFirstLoad", true));
    reg->WriteBool("TUPlatezhkaForm", "IsFirstLoad", false);
    EXPECT_FALSE(CreateMyRegistry()->ReadBool("TUPlatezhkaForm", "IsFirstLoad", true));
}

// ReadBool parses the stored text as an integer and treats any non-zero value as true: 7 gives
// true and 0 gives false, even when the default is the opposite.
TEST_F(MyRegistryTest, ReadBoolTakesAnyNonZeroNumberAsTrue) {
    WriteRegString("W", "Flag", "7");
    EXPECT_TRUE(reg->ReadBool("W", "Flag", false));
    WriteRegString("W", "Flag", "0");
    EXPECT_FALSE(reg->ReadBool("W", "Flag", true));
}

// On text that is not a number, the store objects raise EMyRegistryErr instead of returning the
// default.
TEST_F(MyRegistryTest, TextWhereANumberIsExpectedRaises) {
    reg->WriteString("Cennic", "Repeat", "два");
    EXPECT_THROW(reg->ReadInteger("Cennic", "Repeat", 1), EMyRegistryErr);
    EXPECT_THROW(reg->ReadBool("Cennic", "Repeat", false), EMyRegistryErr);
    // The direct functions read integers kept as text and fall back to the default instead.
    EXPECT_EQ(ReadRegInteger("Cennic", "Repeat", 1), 1);
}

// The keys are chosen so that sorting would reorder them; alphabetically Act10 comes before Act2
// and Z before a. The read dictionary must match insertion order index by index.
TEST_F(MyRegistryTest, DictionaryKeepsTheStoredOrder) {
    auto dict = CreateMyDictionary();
    const QStringList names = {"Act1", "Act2", "Act10", "Act3", "Z", "a", "Act11"};
    for (int i = 0; i < names.size(); ++i) dict->Add(names[i], QStringLiteral("Action%1").arg(i));
    reg->WriteDict("Actions", "LastActions", dict);

    const auto read = CreateMyRegistry()->ReadDict("Actions", "LastActions");
    ASSERT_EQ(read->Count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read->GetItem(i).Key, names[i]);
        EXPECT_EQ(read->GetItem(i).Value, QStringLiteral("Action%1").arg(i));
    }
}

// Writing a dictionary to an existing subkey drops the keys missing from the new dictionary (mark,
// rest1) and takes the new order, so the write replaces the subkey rather than merging into it.
TEST_F(MyRegistryTest, WriteDictReplacesTheSubKeyExactly) {
    auto first = CreateMyDictionary();
    first->Add("price", "1");
    first->Add("mark", "0");
    first->Add("rest1", "1");
    reg->WriteDict("VisibleCols", "GoodsGrid", first);

    auto second = CreateMyDictionary();
    second->Add("rest2", "0");
    second->Add("price", "0");
    reg->WriteDict("VisibleCols", "GoodsGrid", second);

    const auto read = reg->ReadDict("VisibleCols", "GoodsGrid");
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetItem(0).Key, "rest2");
    EXPECT_EQ(read->GetItem(1).Key, "price");
    EXPECT_EQ(read->GetValue("price"), "0");
    EXPECT_FALSE(read->HasKey("mark"));
}

// An empty dictionary still leaves the subkey present but empty, while a null dictionary writes
// nothing at all.
TEST_F(MyRegistryTest, EmptyDictionaryLeavesAnEmptySubKey) {
    auto dict = CreateMyDictionary();
    dict->Add("Width", "200");
    reg->WriteDict("Cennic", "Panel", dict);
    reg->WriteDict("Cennic", "Panel", CreateMyDictionary());

    settings::AppSettings store;
    EXPECT_TRUE(store.keyExists("Cennic\\Panel"));
    EXPECT_EQ(reg->ReadDict("Cennic", "Panel")->Count(), 0);
    // A null dictionary changes nothing.
    reg->WriteDict("Other", "Sub", nullptr);
    EXPECT_FALSE(store.keyExists("Other"));
}

// Values that the typed writers put into a nested key come back from ReadDict as text; the integer
// can still be parsed through GetInteger.
TEST_F(MyRegistryTest, ReadDictReadsEveryValueAsText) {
    reg->WriteInteger("Cennic\\Form", "Width", 640);
    reg->WriteBool("Cennic\\Form", "Flag", true);
    const auto dict = reg->ReadDict("Cennic", "Form");
    EXPECT_EQ(dict->GetValue("Width"), "640");
    EXPECT_EQ(dict->GetInteger("Width", 0), 640);
    EXPECT_EQ(dict->GetValue("Flag"), "1");
}

// WriteFont stores the font as a subkey of five values. Style packs the flags as bits, with bold
// as 1 and strike-out as 8. Color holds red in the low byte, so (0x10, 0x20, 0x30) becomes
// 0x302010. Charset comes out as 204 from a default-constructed TMyFont.
TEST_F(MyRegistryTest, FontRoundTrip) {
    TMyFont font;
    font.Font.setFamily("DejaVu Sans");
    font.Font.setPointSize(20);
    font.Font.setBold(true);
    font.Font.setStrikeOut(true);
    font.Color = QColor(0x10, 0x20, 0x30);
    reg->WriteFont("Cennic", "PriceFont", &font);

    const auto dict = reg->ReadDict("Cennic", "PriceFont");
    EXPECT_EQ(dict->Count(), 5);
    EXPECT_EQ(dict->GetInteger("Style", -1), 1 | 8);
    EXPECT_EQ(dict->GetInteger("Color", -1), 0x302010);
    EXPECT_EQ(dict->GetInteger("Charset", -1), 204);

    TMyFont read;
    reg->ReadFont("Cennic", "PriceFont", &read);
    EXPECT_EQ(read.Font.family(), "DejaVu Sans");
    EXPECT_EQ(read.Font.pointSize(), 20);
    EXPECT_TRUE(read.Font.bold());
    EXPECT_FALSE(read.Font.italic());
    EXPECT_FALSE(read.Font.underline());
    EXPECT_TRUE(read.Font.strikeOut());
    EXPECT_EQ(read.Color, QColor(0x10, 0x20, 0x30));
}

// When the section exists but the font subkey does not, ReadFont overwrites every field with fixed
// defaults (Tahoma, 12 points, charset 204, black, no style). It does not keep what the caller
// passed in.
TEST_F(MyRegistryTest, FontDefaultsWhenTheFontSubKeyIsMissing) {
    reg->WriteInteger("Cennic", "Repeat", 1);
    TMyFont font;
    font.Font.setFamily("Courier");
    font.Font.setPointSize(30);
    font.Font.setItalic(true);
    font.Color = Qt::red;
    font.Charset = 0;
    reg->ReadFont("Cennic", "EdizmFont", &font);
    EXPECT_EQ(font.Font.family(), "Tahoma");
    EXPECT_EQ(font.Font.pointSize(), 12);
    EXPECT_EQ(font.Charset, 204);
    EXPECT_EQ(font.Color, QColor(Qt::black));
    EXPECT_EQ(font.styleBits(), 0);
}

// When the section itself is missing, ReadFont leaves the font exactly as it was passed in.
TEST_F(MyRegistryTest, FontUnchangedWhenTheParentKeyIsMissing) {
    TMyFont font;
    font.Font.setFamily("Courier");
    font.Font.setPointSize(30);
    reg->ReadFont("Cennic", "MarkFont", &font);
    EXPECT_EQ(font.Font.family(), "Courier");
    EXPECT_EQ(font.Font.pointSize(), 30);
    reg->ReadFont("Cennic", "MarkFont", nullptr);  // no font: nothing happens
}

// Unlike ReadFont, WriteFont rejects a null font by raising EFontIsNil.
TEST_F(MyRegistryTest, WriteFontWithoutAFontRaises) {
    try {
        reg->WriteFont("Cennic", "MarkFont", nullptr);
        FAIL();
    } catch (const EFontIsNil& e) {
        EXPECT_EQ(e.message(), "Значение параметра nil");
    }
}

TEST_F(MyRegistryTest, DeleteKeyAndValue) {
    reg->WriteInteger("Cennic\\Panel", "Width", 1);
    reg->WriteInteger("Cennic", "RowCount", 6);
    EXPECT_FALSE(reg->DeleteKey("Cennic", "Controls"));
    EXPECT_TRUE(reg->DeleteKey("Cennic", "Panel"));
    EXPECT_EQ(reg->ReadDict("Cennic", "Panel")->Count(), 0);
    EXPECT_FALSE(reg->DeleteValue("Cennic", "Nothing"));
    EXPECT_TRUE(reg->DeleteValue("Cennic", "RowCount"));
    EXPECT_EQ(reg->ReadInteger("Cennic", "RowCount", 6), 6);
    // The key itself stays after its last value is gone.
    EXPECT_TRUE(settings::AppSettings().keyExists("Cennic"));
}

// A plain file is created where the company folder should be, so every write fails. The typed,
// direct and dictionary writes all raise ERegKeyNotFound, and its message names the section's full
// key path.
TEST_F(MyRegistryTest, WriteToAnUnwritableStoreRaisesKeyNotFound) {
    // A plain file where the company folder should be: nothing below it can be created.
    QFile blocker(temp.path() + "/Veltrano");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        reg->WriteInteger("Currency", "SelCurrncy", 2);
        FAIL();
    } catch (const ERegKeyNotFound& e) {
        EXPECT_EQ(e.message(), "Ключ реестра \\Software\\Veltrano\\Tovarix\\Currency не найден");
    }
    EXPECT_THROW(WriteRegInteger("TBznalForm", "CurrBuyer", 3), ERegKeyNotFound);
    EXPECT_THROW(reg->WriteDict("VisibleCols", "GoodsGrid", CreateMyDictionary()), ERegKeyNotFound);
}

// The direct functions store integers as text. ReadRegInteger trims surrounding blanks and returns
// the default for absent, empty or partly numeric text: " 15 " gives 15, but "1x" gives the
// default 7.
TEST_F(MyRegistryTest, DirectFunctionsKeepIntegersAsText) {
    struct Case {
        const char* stored;  // nullptr: never written
        int expected;
    };
    const Case cases[] = {{nullptr, 7}, {"", 7}, {"15", 15}, {" 15 ", 15}, {"-3", -3}, {"1x", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // All cases run in order on one key, so the never-written case must come first, before any
        // write.
        if (c.stored) WriteRegString("TBznalForm", "CurrBuyer", c.stored);
        EXPECT_EQ(ReadRegInteger("TBznalForm", "CurrBuyer", 7), c.expected);
    }
    WriteRegInteger("TBznalForm", "CurrSeller", 15);
    EXPECT_EQ(ReadRegString("TBznalForm", "CurrSeller", ""), "15");
    EXPECT_EQ(ReadRegInteger("TBznalForm", "CurrSeller", 0), 15);
    // The direct functions and the store reach the same keys.
    EXPECT_EQ(reg->ReadString("TBznalForm", "CurrSeller", ""), "15");
    reg->WriteString("AppDir", "ExeDir", "/opt/tovarix");
    EXPECT_EQ(ReadRegString("AppDir", "ExeDir", ""), "/opt/tovarix");
}

// RegCompanyKeyExists looks for another program's key under the same company. Writing this
// program's own key does not create it, but any value written through openSettings for that
// program does.
TEST_F(MyRegistryTest, CompanyKeyOfAnotherProgram) {
    EXPECT_FALSE(RegCompanyKeyExists("Kassenta"));
    reg->WriteInteger("Currency", "SelCurrncy", 1);  // our own key is not the sibling's
    EXPECT_FALSE(RegCompanyKeyExists("Kassenta"));
    {
        auto kassenta = settings::openSettings("Kassenta");
        kassenta->setValue("Any/Value", 1);
    }
    EXPECT_TRUE(RegCompanyKeyExists("Kassenta"));
}

}  // namespace
