/*
 * Builds two linked in-memory tables shared by the grid and filtering tests: three units and four
 * goods rows whose edizm text is looked up from units through ided.
 */
#pragma once

#include "platform/data/MemTable.h"

// A small goods list in memory, with the unit of measure looked up from a units table.
struct GoodsTables {
    data::MemTable units{QStringLiteral("mtbEd")};
    data::MemTable goods{QStringLiteral("mtbGds")};

    GoodsTables() {
        using data::FieldType;
        units.addField("ided", FieldType::Integer);
        units.addField("ed", FieldType::String, 50);
        units.open();
        units.appendRow({1, "шт"});
        units.appendRow({2, "кг"});
        // Units 1 and 3 both start with "шт", so a lookup condition for that text names two ids.
        units.appendRow({3, "штука"});

        // Goods rows are appended out of idgoods order (10, 2, 3, 4), and ID holds the same
        // numbers as text, so sort tests can tell numeric order from text order.
        goods.addField("idgoods", FieldType::Integer);
        goods.addField("ID", FieldType::String, 255);
        goods.addField("mark", FieldType::String, 255);
        goods.addField("ided", FieldType::Integer);
        goods.addField("price", FieldType::Float);
        goods.addField("rest1", FieldType::Float);
        goods.addField("rest2", FieldType::Float);
        goods.addField("done", FieldType::Boolean);
        goods.addCalcField("procent", FieldType::Float);
        goods.addLookupField("edizm", FieldType::String, 50, data::LookupDef{&units, "ided", "ided", "ed"});
        goods.open();
        // Each row gives the eight stored fields in field order. procent is calculated and edizm
        // is looked up, so neither takes a value. Prices sit at the edges of the range around 5
        // (4.995, 5.004, 5.005, 4.99), and rest2 sits around 100.
        goods.appendRow({10, "10", "Abc def", 1, 4.995, 1.0, 150.0, 0});
        goods.appendRow({2, "2", "abc  xyz", 2, 5.004, 2.0, 100.0, 0});
        goods.appendRow({3, "3", "xabcx", 3, 5.005, 3.0, 99.5, 0});
        goods.appendRow({4, "4", "Другое", 1, 4.99, 4.0, 20.0, -1});
    }
};
