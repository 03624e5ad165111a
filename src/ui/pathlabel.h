#pragma once

#include <QLabel>

// A file's whole path in the status bar: elided in the middle when the bar is too narrow for it,
// so that its folder's start and its name both show, and whole in its tooltip and its accessible
// description. Its width never widens the window.
class PathLabel final : public QLabel {
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);
    const QString& Path() const { return m_path; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString m_path;
};
