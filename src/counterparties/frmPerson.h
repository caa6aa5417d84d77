#pragma once

#include <QDialog>

namespace data {
class Dataset;
class DataSource;
}  // namespace data

namespace ui {
class DBNavigator;
}  // namespace ui

class TDBGridEh;

namespace counterparties {

// The staff dialog ("Сотрудники"): one grid column "имя сотрудника" over the persons list and a
// navigator. The grid edits the list in place: a posted row is stored in Person at once, a deleted
// one removed at once, so every list of persons that reads the same dataset shows the change.
class TfrmPerson : public QDialog {
    Q_OBJECT
public:
    TfrmPerson(data::Dataset& persons, QWidget* parent = nullptr);
    ~TfrmPerson() override;

    TDBGridEh* grid() const { return grid_; }
    ui::DBNavigator* navigator() const { return navigator_; }

    // Shows the dialog modally over the persons list (opened if needed).
    static void execute(data::Dataset& persons, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stores a pending change of the current row; true when nothing is left pending.
    bool postPending();

    data::Dataset& persons_;
    data::DataSource* source_;
    TDBGridEh* grid_;
    ui::DBNavigator* navigator_;
};

}  // namespace counterparties
