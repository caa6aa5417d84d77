#pragma once

#include <QAbstractListModel>
#include <QLineEdit>
#include <QPointer>

class QCompleter;

namespace data {
class Dataset;
class DataSource;
}  // namespace data

namespace waybills {

// The articles of a goods list as a list for the picker: the text shown, the text matched while
// typing and the article's number. Rows are read from the dataset only when shown, so a list of
// 100 000 articles costs nothing to open; the list follows the dataset (filtered or not).
class TArticleListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1 };

    // matchField is what typing compares with ("mark", or "ID" for the code list); shown is the text
    // of a row ("mark", or the code followed by the name).
    TArticleListModel(data::Dataset& goods, const QString& matchField, bool withName,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The row whose matched text equals the text, letter case ignored; -1 when none.
    int findExact(const QString& text) const;
    data::Dataset& dataset() const { return goods_; }

private:
    data::Dataset& goods_;
    data::DataSource* source_;
    QString matchField_;
    bool withName_;
};

// The in-place editor of the two article columns of the waybill lines: a line edit laid over the
// cell whose drop-down list opens by itself while typing (Alt+Down opens it whole). Enter or a
// click on the list accepts an article; a text that names no article is reported as such; Esc or
// leaving the editor closes it without a change.
class TArticlePicker : public QLineEdit {
    Q_OBJECT
public:
    // matchContains: the name list finds a fragment anywhere in the name; the code list matches
    // the beginning of the code.
    TArticlePicker(TArticleListModel* model, bool matchContains, QWidget* parent);

    // Shows the picker over the rectangle with the typed text; an empty text with showList opens the
    // whole list.
    void start(const QRect& cell, const QString& text, bool showList);
    QCompleter* completer() const { return completer_; }
    bool isPicking() const { return !isHidden(); }
    // Accepts the article of the list's current row, or of the text when it names one exactly.
    void acceptCurrent();
    void dismiss();

signals:
    void articleChosen(qint64 idgoods);
    // The text names no article (the name list only reports it).
    void unknownText(const QString& text);
    // The list moved to an article while it is open.
    void articleHighlighted(qint64 idgoods);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Enter in the open list without a highlighted row takes its first row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    TArticleListModel* model_;
    QCompleter* completer_;
    qint64 highlighted_ = 0;
    bool finishing_ = false;
};

}  // namespace waybills
