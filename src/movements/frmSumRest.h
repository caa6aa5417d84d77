#pragma once

#include <QWidget>
#include <memory>

#include "shared/datetree/cxDateTreeVw.h"

class QSplitter;
class QTreeWidget;

namespace ui {
class DBNavigator;
}

namespace movements {

class TPromptGrid;
class TSumRestData;
class TSumRestListnr;

// "Изменение суммы остатка товара" (the action "Изменение суммы товара"): posting by posting, the value of a
// waybill next to the stock value recorded right after it, for the period chosen in the date tree on the
// left. Rows whose two stock values differ by 100 or more are highlighted; a double-click opens the row's
// waybill.
class TfrmSumRest : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSumRest(QWidget* parent = nullptr, datetree::TToday today = {});
    ~TfrmSumRest() override;

    QTreeWidget* Tree() const { return tree_; }
    TPromptGrid* Grid() const { return grid_; }
    ui::DBNavigator* Navigator() const { return navigator_; }
    datetree::IcxDateTreeVw& DateTree() { return *dateTree_; }
    TSumRestData& Data() { return *data_; }

    // Loads the postings of the period (the date tree's handler).
    void LoadPeriod(const datetree::TDatePeriod& period);
    // Double-click: the current row's waybill through the broker ("show waybill", command 40).
    void ShowCurrentNaklad();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceWindow();

    std::shared_ptr<TSumRestData> data_;
    std::shared_ptr<TSumRestListnr> listener_;
    datetree::IcxDateTreeVwPtr dateTree_;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    TPromptGrid* grid_ = nullptr;
    ui::DBNavigator* navigator_ = nullptr;
};

}  // namespace movements
