#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

#include "waybills/NakladKinds.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace data {
class Dataset;
}
namespace db {
class TDataMod;
}

namespace waybills {

// The header of the current waybill in the waybill window: number, date, kind, the two parties
// (whose labels and lists follow the kind), the posted flag, the responsible person and the notes.
// Every change the user makes is stored at once in the main data module's waybill list; a change
// that cannot be stored is dropped without a message and the stored values show again. A change
// of kind or party also sets the stock place and asks the window to re-apply its state.
class TNakladHeader : public QWidget {
    Q_OBJECT
public:
    explicit TNakladHeader(db::TDataMod& data, QWidget* parent = nullptr);

    // Labels, visibility and lists of the two parties for the kind; read-only when posted.
    void SetUpForKind(int kind, bool done);
    // Shows the current waybill (empty fields when there is none).
    void ShowValues();
    // Stores a pending edit of the notes; a failure cancels it.
    void FinishEdit();
    // Whether the header is writing the waybill itself (its own changes are not echoed back).
    bool isStoring() const { return storing_ > 0; }
    // The field the required-fields check names last takes the focus.
    void FocusField(RequiredFieldsCheck::Focus field);

    // What the user does, as the widgets do it.
    void PickKind(int idk);
    void PickFrom(int id);
    void PickTo(int id);
    void PickPerson(int idprsn);
    void ClearPerson();
    void EnterDate(const QDate& date);
    void EditPersons();
    // The notes field taken (an unposted waybill goes into edit mode) and left (the edit is stored).
    void EnterNotes();
    void LeaveNotes();

    QComboBox* kindBox() const { return cbKind_; }
    QComboBox* fromBox() const { return cbOtkogo_; }
    QComboBox* toBox() const { return cbKomu_; }
    QComboBox* personBox() const { return cbPerson_; }
    QLabel* fromLabel() const { return lblOtkogo_; }
    QLabel* toLabel() const { return lblKomu_; }
    QDateEdit* dateEdit() const { return dtData_; }
    QPlainTextEdit* notesEdit() const { return memNotes_; }
    QCheckBox* doneBox() const { return chkDone_; }
    QLineEdit* numberEdit() const { return edIdnakl_; }
    QToolButton* personButton() const { return btnPerson_; }

    // The day the date rules count from; tests fix it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

signals:
    // The kind or a party changed: the window puts itself into the state of the stored waybill.
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasWaybill() const;
    // Puts the waybill in edit mode, lets `set` change it and stores it; a failure cancels.
    bool store(const std::function<void(data::Dataset&)>& set);
    void setPlaceFromHeader();
    void fillList(QComboBox* box, data::Dataset& list, const QString& idField, const QString& nameField);
    void showId(QComboBox* box, const QVariant& id);

    db::TDataMod& data_;
    int storing_ = 0;
    bool showing_ = false;
    bool done_ = false;
    QLineEdit* edIdnakl_;
    QDateEdit* dtData_;
    QComboBox* cbKind_;
    QLabel* lblOtkogo_;
    QComboBox* cbOtkogo_;
    QLabel* lblKomu_;
    QComboBox* cbKomu_;
    QCheckBox* chkDone_;
    QComboBox* cbPerson_;
    QToolButton* btnPerson_;
    QPlainTextEdit* memNotes_;
};

}  // namespace waybills
