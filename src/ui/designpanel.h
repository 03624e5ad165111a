#pragma once

#include "editors/editorcontext.h"

#include <array>
#include <functional>

class PersistentCanvas;
class QLabel;
class QPushButton;

// Form1's panel on the design view's canvas: the nine red buttons (Command1 to Command9), each
// level with the row of the view whose value it edits, the hint Label1, the message Label2 and
// the palette chart's picture box Picture1, where they have always been.
class DesignPanel {
public:
    // A button's editor is handed to `edit`, which runs it with the window's editor context.
    DesignPanel(PersistentCanvas& canvas,
                std::function<void(std::function<void(EditorContext&)>)> edit);

    QLabel& Label2() { return *m_label2; }
    PersistentCanvas& Picture1() { return *m_picture1; }
    // Hides or shows the red buttons and Label1, for a picture of the design view alone.
    void SetControlsVisible(bool visible);

private:
    PersistentCanvas& m_canvas;
    std::function<void(std::function<void(EditorContext&)>)> m_edit;
    std::array<QPushButton*, 9> m_buttons{};
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    PersistentCanvas* m_picture1 = nullptr;
};
