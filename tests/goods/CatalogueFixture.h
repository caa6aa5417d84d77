#pragma once

#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/TestDatabase.h"
#include "goods/GoodsForm.h"
#include "goods/GoodsGrid.h"
#include "goods/TypesTree.h"
#include "goods/dmGoods.h"
#include "platform/data/Dataset.h"

// The catalogue window on a small shop: "Инструмент" with the subsection "Пилы", "Краски" with ten
// enamels and an empty section; the start-up tick has run.
struct Catalogue {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    TestDatabase db;
    int pieces = db.addUnit(QStringLiteral("шт"));
    int tools = db.addSection(QStringLiteral("Инструмент"));
    int saws = db.addSection(QStringLiteral("Пилы"), tools);
    int paint = db.addSection(QStringLiteral("Краски"));
    int empty = db.addSection(QStringLiteral("Пустой"));
    goods::TGoodsForm* form = nullptr;
    std::unique_ptr<TestDataModule> data;

    explicit Catalogue(bool openNow = true) {
        db.addArticle(tools, QStringLiteral("Молоток"), 300, 200, 2, 1);
        db.addArticle(saws, QStringLiteral("Ножовка"), 500, 400, 1, 0);
        for (int i = 1; i <= 10; ++i) db.addArticle(paint, QStringLiteral("Эмаль %1").arg(i), 100, 80, i, 0);
        data = std::make_unique<TestDataModule>(db.path());
        if (openNow) open();
    }
    ~Catalogue() { delete form; }
    // Opens the window (again, after closing the previous one) and runs its start-up tick.
    void open(QWidget* mainWindow = nullptr) {
        if (form) {
            form->close();
            delete form;
        }
        form = new goods::TGoodsForm(mainWindow, **data);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->StartUp();
    }
    goods::TTypesTree& tree() { return *form->typesTree(); }
    goods::TGoodsGrid& grid() { return *form->goodsGrid(); }
    data::Dataset& goods() { return form->dmGoods()->mtbGds(); }
    void select(int id) { tree().selectSection(id); }
};
