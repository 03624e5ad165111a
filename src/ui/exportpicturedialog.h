#pragma once

#include "editors/notice.h"
#include "model/rugdesign.h"
#include "output/imageexport.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QSpinBox;
class StandardDialogs;

// Save > Export picture...: the design view or the rug alone, as PNG, SVG, PDF or BMP (the kind
// follows the file's ending, chosen in the standard file dialog), at a resolution for the raster
// kinds; or the rug alone woven, its face or its face and back, as PNG or BMP, at its true size.
// Drawn as the command line's render draws it.
class ExportPictureDialog final : public QDialog {
    Q_OBJECT

public:
    ExportPictureDialog(RugDesign& design, StandardDialogs& dialogs, Notice& notice,
                        const QString& suggested, QWidget* parent = nullptr);

    void SetFile(const QString& file);
    void SetView(RenderView view);
    // The loom the woven rug is drawn on, and the fabrics' pictures it is woven of (none: each
    // fabric in its color); `woven`: the woven rug is offered first.
    void SetLoom(const LoomSettings& loom, bool woven,
                 std::shared_ptr<const ClothPictures> pictures = nullptr);
    void SetResolution(int dpi);

    // Writes the picture and says where; gives what went wrong (also told to the weaver), or
    // nothing. A file there already is replaced only at the weaver's word: kept, nothing is
    // written and the reason given is "kept".
    std::optional<std::string> Export();

private:
    void ChooseFile();
    // The file named, with ".png" added when it has no ending.
    QString File() const;
    void ShowResolutionUse();

    RugDesign& m_design;
    StandardDialogs& m_dialogs;
    Notice& m_notice;
    QComboBox* m_view = nullptr;
    QLineEdit* m_file = nullptr;
    QSpinBox* m_dpi = nullptr;
    LoomSettings m_loom;
    std::shared_ptr<const ClothPictures> m_pictures;
};
