#pragma once

#include <QWidget>
#include <memory>

#include "movements/GoodsMovements.h"

class QDateEdit;
class QMimeData;
class QPushButton;
class QToolButton;

namespace movements {

class TPromptGrid;

// The goods movements panel docked at the bottom of the catalogue: the period, the chosen articles
// (dragged in from the catalogue's goods grid) and, under them, the lines of the current article.
// "X" asks the catalogue to close the panel (closeRequested); the catalogue does it half a second
// later.
class TfrGoodsMvmnts : public QWidget {
    Q_OBJECT
public:
    TfrGoodsMvmnts(QWidget* owner, QWidget* parent, sql::ConnectionPtr conn,
                   TGoodsMovements::TToday today = {});
    ~TfrGoodsMvmnts() override;

    TGoodsMovements& Movements() { return *movements_; }
    TPromptGrid* MasterGrid() const { return master_; }
    TPromptGrid* DetailGrid() const { return detail_; }
    QDateEdit* DateFromEdit() const { return dateFrom_; }
    QDateEdit* DateToEdit() const { return dateTo_; }

    // A drag is taken only from the catalogue's goods grid carrying articles.
    static bool AcceptsDrag(const QObject* source, const QMimeData* mime);
    // The drop: asks the catalogue for its selected articles and adds them.
    void DropGoods();
    // "Очистить все".
    void ClearAll();
    // "Документ": the report of the movements in the preview; a failure is shown.
    void PrintDocument();
    // Double-click on a line: the waybill window opens on that waybill and line.
    void OpenCurrentLine();
    // After a date or the articles changed: the period to the data object, the detail columns.
    void RefreshMovements();

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupDetailColumns();

    QWidget* owner_;
    std::unique_ptr<TGoodsMovements> movements_;
    QDateEdit* dateFrom_ = nullptr;
    QDateEdit* dateTo_ = nullptr;
    TPromptGrid* master_ = nullptr;
    TPromptGrid* detail_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace movements
