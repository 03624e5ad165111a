#pragma once

#include "editors/designdocument.h"

#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class StandardDialogs;

// The fabrics table of the workbench: one row for each color number the design uses, with its
// swatch, its number, the fabric's name and a button for the fabric's own color (the standard
// color dialog), and one to go back to the palette's. A change is handed to the design document,
// which keeps it in the fabric file, and said with fabricsChanged(); redrawing is the window's
// business.
class FabricsTable final : public QWidget {
    Q_OBJECT

public:
    FabricsTable(DesignDocument& document, StandardDialogs& dialogs, QWidget* parent = nullptr);

    // Shows a row for every color the design uses now, as the fabrics have it. When the fabric
    // file could not be read, its fault is shown and the table cannot be edited, so that the
    // file is never replaced by what little the table would hold.
    void Show();
    // Shows the rows anew only when the design uses other colors than those shown: a value
    // nudged in the workbench changes no fabric.
    void FollowColorsUsed();
    // What happened to the last change: the fabrics' save that failed, or nothing.
    void ShowSaveStatus();
    bool HasFault() const { return m_document.FabricsFault().has_value(); }

    // The color numbers that have a row, in order.
    std::vector<int> Colors() const { return m_colors; }
    // Names the fabric of `color` as if typed into its row.
    void Rename(int color, const QString& name);
    // Gives `color` an own color (nothing: the palette's) as if chosen in its row.
    void SetOwnColor(int color, std::optional<Rgb> own);
    // What is on hand of a color's fabric, as the weaver types it ("3 yd"); an empty text for
    // none. A text that is no length is refused beside its box and changes nothing.
    void SetOnHand(int color, const QString& text);
    // The fabric's weight typed in the box, "200 g/m2"; said when it is no weight.
    void SetWeight(int color, const QString& text);
    // Asks for an own color for `color` through the color dialog.
    void ChooseOwnColor(int color);

signals:
    void fabricsChanged();

private:
    // Sets one field of a color's fabric, and says so, when it changes.
    template <typename Value> void Change(int color, Value Fabric::*field, const Value& value);
    // Changes the fabric of `color` as `edit` does to it, when that changes anything.
    template <typename Edit> void ChangeWith(int color, Edit edit);

    // A refusal stays with its box (by the box's object name) until the box takes a value: the
    // box is framed in red and tells it in its tooltip, and the line under the table lists
    // every refusal, so that a second one does not hide the first.
    void Refuse(const QString& box, const QString& typed, const QString& text);
    void Accept(const QString& box);
    void MarkRefusal(const QString& box);
    // The line under the table: every refusal, then a save that failed.
    void ShowMessages();

    DesignDocument& m_document;
    StandardDialogs& m_dialogs;
    QGridLayout* m_grid = nullptr;
    QWidget* m_rows = nullptr;
    QLabel* m_fault = nullptr;
    QLabel* m_status = nullptr;
    std::vector<int> m_colors;
    // The boxes of the rows shown now, by object name, with their own tooltips; the rows
    // going away may still hold boxes of the same names.
    struct TypedBox {
        QLineEdit* box;
        QString tip;
    };
    std::map<QString, TypedBox> m_boxes;
    struct Refusal {
        QString text;
        QString typed;
    };
    std::map<QString, Refusal> m_refusals;
    QString m_saveStatus;
};
