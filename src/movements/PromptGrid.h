#pragma once

#include <QString>

#include "shared/grid/DBGridEh.h"

namespace movements {

// The program grid, read-only, that writes a prompt over its empty area while it has no rows
// ("<Перетащите сюда товары>", "<нет данных>").
class TPromptGrid : public TDBGridEh {
    Q_OBJECT
public:
    explicit TPromptGrid(const QString& prompt, QWidget* parent = nullptr);
    const QString& Prompt() const { return prompt_; }
    // Whether the prompt is on show: the grid has no rows.
    bool IsPromptShown() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString prompt_;
};

}  // namespace movements
