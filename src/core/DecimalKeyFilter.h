#pragma once

#include <QObject>

class QLineEdit;

// Lets only a decimal number be typed into a line edit: the keys go through FilterDecimalKey, so
// "." types ",", a second "," and letters are refused. Shortcuts and navigation keys pass.
class TDecimalKeyFilter : public QObject {
    Q_OBJECT
public:
    // Installs a filter owned by the edit.
    static TDecimalKeyFilter* install(QLineEdit* edit);

    explicit TDecimalKeyFilter(QLineEdit* edit);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
};
