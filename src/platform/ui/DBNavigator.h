#pragma once

#include <QWidget>
#include <optional>
#include <vector>

class QToolButton;

namespace data {
class DataSource;
}

namespace ui {

// The row navigator under a data grid: first, prior, next, last, insert, delete, edit, post and
// cancel, enabled by the state of the dataset of its data source, and, when a window shows them, a
// bookmark to set on the current row and to go back to. A failed operation shows its message
// ("Ошибка"); a silent abort shows nothing.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        SetBookmark,
        GotoBookmark,
        ButtonCount
    };

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    // Which buttons are shown (all but the two bookmark buttons by default).
    void setVisibleButtons(const std::vector<Button>& buttons);
    QToolButton* button(Button b) const { return buttons_[size_t(b)]; }
    // Runs a button's operation as a click does (also when the button is hidden).
    void press(Button b);
    void updateButtons();

private:
    data::DataSource* source_ = nullptr;
    std::vector<QToolButton*> buttons_;
    std::optional<qint64> bookmark_;  // the row marked with SetBookmark, while its dataset stays the same
    const void* bookmarkDataset_ = nullptr;
};

}  // namespace ui
