#pragma once

#include <QDialog>

// Help > How Tavorin works: a short page on what each value means, what the shwoosh does and how
// repeats pool into a pattern. It stays open beside the window.
class HelpPage final : public QDialog {
    Q_OBJECT

public:
    explicit HelpPage(QWidget* parent = nullptr);
};

// The text of Help > About Tavorin.
QString AboutText();
