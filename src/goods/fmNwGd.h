#pragma once

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace sql {
class Connection;
}

namespace goods {

// "Добавить новое название?": a name typed into a receipt becomes a new article; the user checks the
// name and picks its section with the arrow keys while still typing.
class TfmNwGd : public QDialog {
    Q_OBJECT
public:
    TfmNwGd(QWidget* owner, sql::Connection& conn, const QString& typedName);
    ~TfmNwGd() override;

    QString name() const;
    // The idtype of the current section row, 0 when there is none.
    int ChosenSectionId() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* dbdthName1_;
    QTreeWidget* grdTps_;
};

}  // namespace goods
