/*
 * Builds and runs the header strip of the waybill window over the data module's NakladQuery. The
 * constructor lays out the fields and wires the lists' activated signals, the date's edit and
 * calendar click and the notes' focus to the Pick, EnterDate and Notes handlers. Each handler
 * writes through store(), which raises storing_ while writing and, on failure, cancels and redraws
 * with ShowValues. SetUpForKind must run whenever the kind or posted state changes, since it
 * reloads the party lists and sets what may be edited. ShowValues then shows the current record,
 * with showing_ and signal blockers keeping that redraw from writing back.
 */
#include "waybills/NakladHeader.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/ModuleSeams.h"
#include "db/DataMod.h"
#include "platform/ui/Dialogs.h"
#include "waybills/NakladDateRule.h"

namespace waybills {

namespace {

// Lists take choices only; each item keeps its id as item data, which the activated handlers read
// back.
QComboBox* makeList(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(150);
    box->setMaxVisibleItems(20);
    return box;
}

// Right-aligned so each label sits against the field it names in the grid.
QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TNakladHeader::TNakladHeader(db::TDataMod& data, QWidget* parent) : QWidget(parent), data_(data) {
    setObjectName(QStringLiteral("pnlHeader"));

    edIdnakl_ = new QLineEdit(this);
    edIdnakl_->setObjectName(QStringLiteral("edIdnakl"));
    // The number is only shown; focus passes over it.
    edIdnakl_->setReadOnly(true);
    edIdnakl_->setFocusPolicy(Qt::NoFocus);
    edIdnakl_->setMinimumWidth(64);
    edIdnakl_->setMaximumWidth(90);
    edIdnakl_->setAlignment(Qt::AlignRight);

    dtData_ = new QDateEdit(this);
    dtData_->setObjectName(QStringLiteral("dtData"));
    dtData_->setCalendarPopup(true);
    dtData_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtData_->setMinimumWidth(110);

    cbKind_ = makeList("cbKind", this);
    cbOtkogo_ = makeList("cbOtkogo", this);
    cbKomu_ = makeList("cbKomu", this);
    cbPerson_ = makeList("cbPerson", this);
    lblOtkogo_ = makeLabel(QString(), cbOtkogo_, this);
    lblOtkogo_->setObjectName(QStringLiteral("lblOtkogo"));
    lblKomu_ = makeLabel(QString(), cbKomu_, this);
    lblKomu_->setObjectName(QStringLiteral("lblKomu"));

    chkDone_ = new QCheckBox(QStringLiteral("Проведено"), this);
    chkDone_->setObjectName(QStringLiteral("chkDone"));
    // The posted flag only reflects the record: neither mouse nor keyboard can change it.
    chkDone_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkDone_->setFocusPolicy(Qt::NoFocus);

    btnPerson_ = new QToolButton(this);
    btnPerson_->setObjectName(QStringLiteral("btnPerson"));
    btnPerson_->setText(QStringLiteral("…"));
    btnPerson_->setToolTip(QStringLiteral("Список сотрудников"));

    auto* notesBox = new QGroupBox(QStringLiteral("  заметки  "), this);
    notesBox->setObjectName(QStringLiteral("grpNotes"));
    memNotes_ = new QPlainTextEdit(notesBox);
    memNotes_->setObjectName(QStringLiteral("memNotes"));
    memNotes_->setTabChangesFocus(true);
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->setContentsMargins(4, 2, 4, 4);
    notesLayout->addWidget(memNotes_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Row 0 holds number, date, kind and the posted flag; row 1 the two parties and the
    // responsible person with its list button.
    grid->addWidget(makeLabel(QStringLiteral("№"), edIdnakl_, this), 0, 0);
    grid->addWidget(edIdnakl_, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("Дата"), dtData_, this), 0, 2);
    grid->addWidget(dtData_, 0, 3);
    grid->addWidget(makeLabel(QStringLiteral("Тип"), cbKind_, this), 0, 4);
    grid->addWidget(cbKind_, 0, 5);
    grid->addWidget(chkDone_, 0, 6, 1, 2);
    grid->addWidget(lblOtkogo_, 1, 0, 1, 2);
    grid->addWidget(cbOtkogo_, 1, 2, 1, 2);
    grid->addWidget(lblKomu_, 1, 4);
    grid->addWidget(cbKomu_, 1, 5);
    grid->addWidget(makeLabel(QStringLiteral("Отв.лицо"), cbPerson_, this), 1, 6);
    auto* person = new QHBoxLayout;
    person->setSpacing(2);
    person->addWidget(cbPerson_, 1);
    person->addWidget(btnPerson_);
    grid->addLayout(person, 1, 7);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 2);
    grid->setColumnStretch(7, 1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->addLayout(grid, 3);
    outer->addWidget(notesBox, 1);
    // The notes box is capped just above the grid's height so long notes do not make the header
    // grow.
    notesBox->setMaximumHeight(grid->sizeHint().height() + 14);

    // Only what the user picks from a list counts; typing into the lists is not possible.
    connect(cbKind_, &QComboBox::activated, this, [this](int i) { PickKind(cbKind_->itemData(i).toInt()); });
    connect(cbOtkogo_, &QComboBox::activated, this,
            [this](int i) { PickFrom(cbOtkogo_->itemData(i).toInt()); });
    connect(cbKomu_, &QComboBox::activated, this, [this](int i) { PickTo(cbKomu_->itemData(i).toInt()); });
    connect(cbPerson_, &QComboBox::activated, this,
            [this](int i) { PickPerson(cbPerson_->itemData(i).toInt()); });
    connect(btnPerson_, &QToolButton::clicked, this, &TNakladHeader::EditPersons);
    // A typed date and a calendar click both lead to EnterDate; showing_ skips them while
    // ShowValues sets the date itself.
    connect(dtData_, &QDateEdit::editingFinished, this, [this] {
        if (!showing_) EnterDate(dtData_->date());
    });
    connect(dtData_->calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& d) {
        if (!showing_) EnterDate(d);
    });
    // The filter catches Backspace and Delete on the person list and the focus moves of the notes.
    cbPerson_->installEventFilter(this);
    memNotes_->installEventFilter(this);
    // The list button shows only when an editor for persons is set in the module seams.
    btnPerson_->setVisible(bool(TModuleSeams::instance().editPersons));
}

bool TNakladHeader::hasWaybill() const {
    return data_.NakladQuery.isActive() && !data_.NakladQuery.isEmpty();
}

// Returns false with no waybill and writes nothing. storing_ counts nested writes, so isStoring()
// stays true while the dataset's change notices from this write arrive. On failure the edit is
// cancelled, a failing cancel is ignored, and ShowValues puts the stored values back into the
// widgets.
bool TNakladHeader::store(const std::function<void(data::Dataset&)>& set) {
    data::Dataset& ds = data_.NakladQuery;
    if (!hasWaybill()) return false;
    ++storing_;
    bool stored = false;
    try {
        if (!ds.isEditing()) ds.edit();
        set(ds);
        ds.post();
        stored = true;
    } catch (const Exception&) {
        // The previous values stay; a refused change says nothing.
        try {
            if (ds.isEditing()) ds.cancel();
        } catch (const Exception&) {
        }
    }
    --storing_;
    if (!stored) ShowValues();
    return stored;
}

// Stored as a second write after the party itself. Example: a receipt takes the place from komu, a
// sale from otkogo.
void TNakladHeader::setPlaceFromHeader() {
    store([](data::Dataset& ds) {
        const int idow = ds.field(QStringLiteral("idow")).asInteger();
        ds.setValue(QStringLiteral("idow"),
                    PlaceFromHeader(ds.field(QStringLiteral("idk")).asInteger(),
                                    ds.field(QStringLiteral("otkogo")).asInteger(),
                                    ds.field(QStringLiteral("komu")).asInteger(), idow));
    });
}

void TNakladHeader::PickKind(int idk) {
    // A posted waybill ignores picks; stateChanged goes out only after the kind was stored.
    if (done_ || !store([idk](data::Dataset& ds) { ds.setValue(QStringLiteral("idk"), idk); })) return;
    emit stateChanged();
}

void TNakladHeader::PickFrom(int id) {
    // The place is recomputed only when the new party was stored.
    if (done_ || !store([id](data::Dataset& ds) { ds.setValue(QStringLiteral("otkogo"), id); })) return;
    setPlaceFromHeader();
    emit stateChanged();
}

void TNakladHeader::PickTo(int id) {
    if (done_ || !store([id](data::Dataset& ds) { ds.setValue(QStringLiteral("komu"), id); })) return;
    setPlaceFromHeader();
    emit stateChanged();
}

void TNakladHeader::PickPerson(int idprsn) {
    if (done_) return;
    // A posted waybill ignores the pick. ShowValues runs even after a successful store, so the
    // list shows the person as stored.
    store([idprsn](data::Dataset& ds) { ds.setValue(QStringLiteral("idprsn"), idprsn); });
    ShowValues();
}

void TNakladHeader::ClearPerson() {
    // Backspace or Delete on the person list arrive here as person 0.
    PickPerson(0);
}

void TNakladHeader::EnterDate(const QDate& entered) {
    if (done_ || !hasWaybill() || !entered.isValid()) return;
    const QDateTime stored = data_.NakladQuery.field(QStringLiteral("data")).asDateTime();
    // Choosing the day already stored writes nothing and asks nothing.
    if (stored.isValid() && stored.date() == entered) return;
    const QDate now = today();
    TNakladDateRule rule = TNakladDateRule::Check(entered, now);
    // When the rule asks, Cancel replaces the date by today; Ok keeps the date Check returned.
    if (rule.ask &&
        ui::Dialogs::instance().messageBox(rule.question, QStringLiteral("Подтверждение"), ui::Icon::Question,
                                           ui::Ok | ui::Cancel, ui::Ok) != ui::Ok)
        rule.date = now;
    // The waybill keeps its time of day.
    const QTime time = stored.isValid() ? stored.time() : QTime(0, 0);
    // Example: a stored day D at 14:30 and an entered day E give E at 14:30; with no valid stored
    // date the time is midnight.
    store([&](data::Dataset& ds) { ds.setValue(QStringLiteral("data"), QDateTime(rule.date, time)); });
    ShowValues();
}

void TNakladHeader::EditPersons() {
    const auto& edit = TModuleSeams::instance().editPersons;
    if (!edit) return;
    // After the external editor has run, the person list is reopened if it was closed, refilled
    // and the current person shown again. A failed open leaves the list closed, so the box ends up
    // empty.
    edit(window(), data_.dstPerson);
    try {
        if (!data_.dstPerson.isActive()) data_.dstPerson.open();
    } catch (const Exception&) {
    }
    fillList(cbPerson_, data_.dstPerson, QStringLiteral("idprsn"), QStringLiteral("name"));
    ShowValues();
}

void TNakladHeader::EnterNotes() {
    data::Dataset& ds = data_.NakladQuery;
    // Entering the notes puts the waybill into edit mode early; an edit already running, a posted
    // waybill or a refused edit is left as is.
    if (done_ || !hasWaybill() || ds.isEditing()) return;
    try {
        ds.edit();
    } catch (const Exception&) {
    }
}

void TNakladHeader::LeaveNotes() {
    if (done_ || !hasWaybill()) return;
    // Notes are cut to 255 characters before they are compared or stored.
    const QString notes = memNotes_->toPlainText().left(255);
    // Unchanged text with no pending edit stores nothing. An edit opened by EnterNotes is posted
    // even when the text did not change.
    if (notes == data_.NakladQuery.value(QStringLiteral("notes")).toString() &&
        !data_.NakladQuery.isEditing())
        return;
    store([&](data::Dataset& ds) { ds.setValue(QStringLiteral("notes"), notes); });
}

void TNakladHeader::FinishEdit() {
    data::Dataset& ds = data_.NakladQuery;
    // Notes still in focus are stored first; any edit still open is then posted, or cancelled if
    // the post fails.
    if (memNotes_->hasFocus()) LeaveNotes();
    if (!ds.isActive() || !ds.isEditing()) return;
    try {
        ds.post();
    } catch (const Exception&) {
        try {
            ds.cancel();
        } catch (const Exception&) {
        }
    }
}

void TNakladHeader::FocusField(RequiredFieldsCheck::Focus field) {
    // Any other value leaves the focus where it is.
    if (field == RequiredFieldsCheck::Focus::From) cbOtkogo_->setFocus();
    if (field == RequiredFieldsCheck::Focus::To) cbKomu_->setFocus();
}

// ---------------------------------------------------------------- showing

void TNakladHeader::fillList(QComboBox* box, data::Dataset& list, const QString& idField,
                             const QString& nameField) {
    // Blocked signals keep the refill from firing activated; a closed list leaves the box empty.
    const QSignalBlocker block(box);
    box->clear();
    if (!list.isActive()) return;
    // The field indexes are looked up once, then each row is read by position; the id is kept as
    // an int in the item data.
    const int id = list.field(idField).index();
    const int name = list.field(nameField).index();
    for (int r = 0; r < list.recordCount(); ++r)
        box->addItem(list.valueAt(r, name).toString(), list.valueAt(r, id).toInt());
}

void TNakladHeader::showId(QComboBox* box, const QVariant& id) {
    const QSignalBlocker block(box);
    // A null id, or one no item holds, shows no selection (index -1).
    box->setCurrentIndex(id.isNull() ? -1 : box->findData(id.toInt()));
}

void TNakladHeader::SetUpForKind(int kind, bool done) {
    done_ = done;
    const NakladKindInfo* k = KindInfo(kind);
    // The transfer's to-list leaves out the from-party, so otkogo is read from the stored waybill
    // before the lists are reloaded; with no waybill it is 0.
    const int otkogo = hasWaybill() ? data_.NakladQuery.field(QStringLiteral("otkogo")).asInteger() : 0;
    lblOtkogo_->setText(k ? k->fromLabel : QString());
    lblKomu_->setText(k ? k->toLabel : QString());
    const bool toShown = k && k->toVisible;
    lblKomu_->setVisible(toShown);
    cbKomu_->setVisible(toShown);
    // The two lists get the statements of the kind and are read again.
    const auto reload = [](data::Dataset& list, const QString& sql) {
        try {
            list.close();
            if (sql.isEmpty() || !list.connection()) return;
            list.setSql(sql);
            list.open();
        } catch (const Exception&) {
            // A list that cannot be read stays empty.
        }
    };
    reload(data_.OtkogoQuery, k ? k->fromSql : QString());
    reload(data_.KomuQuery, k ? KomuSql(kind, otkogo) : QString());
    fillList(cbOtkogo_, data_.OtkogoQuery, QStringLiteral("id"), QStringLiteral("name"));
    fillList(cbKomu_, data_.KomuQuery, QStringLiteral("id"), QStringLiteral("name"));
    // The kind list is filled only while it is still empty; the person list is otherwise refilled
    // only by EditPersons. The party lists are reloaded on every call.
    if (cbKind_->count() == 0)
        fillList(cbKind_, data_.qryKind, QStringLiteral("idk"), QStringLiteral("kind"));
    if (cbPerson_->count() == 0)
        fillList(cbPerson_, data_.dstPerson, QStringLiteral("idprsn"), QStringLiteral("name"));

    // With no waybill, or a posted one, every input of the header is disabled.
    const bool editable = !done && hasWaybill();
    for (QWidget* w :
         {static_cast<QWidget*>(cbKind_), static_cast<QWidget*>(cbOtkogo_), static_cast<QWidget*>(cbKomu_),
          static_cast<QWidget*>(cbPerson_), static_cast<QWidget*>(btnPerson_)})
        w->setEnabled(editable);
    // A posted waybill's date is greyed like the rest of its header, without the calendar's arrow.
    dtData_->setReadOnly(!editable);
    dtData_->setEnabled(editable);
    dtData_->setCalendarPopup(editable);
    dtData_->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    memNotes_->setReadOnly(!editable);
}

void TNakladHeader::ShowValues() {
    // showing_ makes the date handlers skip EnterDate while the values are written into the
    // widgets.
    showing_ = true;
    data::Dataset& ds = data_.NakladQuery;
    const bool any = hasWaybill();
    const auto value = [&](const char* name) {
        return any ? ds.value(QString::fromLatin1(name)) : QVariant();
    };
    edIdnakl_->setText(value("idnakl").toString());
    {
        const QSignalBlocker block(dtData_);
        const QDateTime when = any ? ds.field(QStringLiteral("data")).asDateTime() : QDateTime();
        // With no waybill, or no valid date, today's date is shown.
        dtData_->setDate(when.isValid() ? when.date() : today());
    }
    showId(cbKind_, value("idk"));
    showId(cbOtkogo_, value("otkogo"));
    showId(cbKomu_, value("komu"));
    showId(cbPerson_, value("idprsn"));
    chkDone_->setChecked(any && ds.field(QStringLiteral("done")).asBoolean());
    // Notes being typed are not overwritten by the redraw.
    if (!memNotes_->hasFocus()) {
        const QSignalBlocker block(memNotes_);
        memNotes_->setPlainText(value("notes").toString());
    }
    showing_ = false;
}

bool TNakladHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbPerson_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Backspace or Delete on the person list clears the person, and the key goes no further.
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            ClearPerson();
            return true;
        }
    }
    if (watched == memNotes_) {
        // Focus in opens the edit, focus out stores it.
        if (event->type() == QEvent::FocusIn) EnterNotes();
        if (event->type() == QEvent::FocusOut) LeaveNotes();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace waybills
