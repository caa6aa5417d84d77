#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace data {
class DataSource;
class Dataset;
class Field;
}  // namespace data

namespace goods {

// One column of the goods grid.
struct TGoodsColumn {
    QString field;
    QString title;
    int width = 60;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    bool filtered = false;  // has a filter cell
    QString format;         // display format of the column when the field has none ("0.00 %")
};

// The goods table as a Qt model, row for row as the dataset holds it (filtered and sorted). Rows are
// read from the dataset's cache only when a view paints them, so 100 000 articles cost nothing
// until they are seen.
class TGoodsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        colRecnomer,
        colChk,
        colID,
        colMark,
        colCatnomer,
        colEdizm,
        colZak,
        colPrice,
        colProcent,
        colSold,
        colRest1,
        colRest2,
        kColumnCount
    };
    // The value of a cell as a number (for the footers and the stock check); null when empty.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit TGoodsGridModel(QObject* parent = nullptr);

    static const QVector<TGoodsColumn>& columns();
    void setDataSource(data::DataSource* source);
    data::Dataset* dataset() const;
    data::Field* fieldOf(int column) const;

    // The cell framed in red (the stock that did not allow adding to a sale); -1 for none.
    void setAlertCell(int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A value typed into a cell could not be stored (the message was shown already when needed).
    void editRefused();

private:
    void connectSource();
    void rowChanged(int row);
    QPointer<data::DataSource> source_;
    QVector<int> fieldIndex_;  // dataset field index per column, -1 when missing
    int alertRow_ = -1;
    int alertColumn_ = -1;
    bool resetting_ = false;
    int pendingRows_ = 0;  // rows announced as being inserted (> 0) or removed (< 0)
};

}  // namespace goods
