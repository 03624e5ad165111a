#pragma once

#include "designhistory.h"
#include "designrules.h"
#include "engine/looks/finder.h"
#include "engine/trace/preparedrug.h"
#include "model/designfile.h"
#include "model/fabrics.h"
#include "model/loomsettings.h"
#include "model/rugdesign.h"
#include "model/seenfile.h"
#include "model/sidefile.h"
#include "notice.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The design the weaver works on, as a document: the design, the file it is kept in and what
// Tavorin last saw there, its fabrics and their file, the history of its changes, and whether a
// change still waits to be written. Every change comes in through one of its verbs, passes the
// value rules, and becomes a step of the history in the same call; the window turns its widgets'
// events, its timer and its file watch into these verbs and shows what they leave.
//
// The rules of keeping a design: a change from the red buttons is written at once; one from the
// workbench waits until it settles (the window says when) and is written then; another design
// is never opened over a change of this one that is on no disk; another program's change to the
// file is never overwritten unasked; and whatever cannot be written is named before the program
// closes.
class DesignDocument final {
public:
    DesignDocument(std::filesystem::path file, Notice& notice);

    const RugDesign& Design() const { return m_design; }
    // The design itself, for an edit under way in Edit(), whose editors change it between their
    // questions, and for start-up.
    RugDesign& Editing() { return m_design; }
    const std::filesystem::path& File() const { return m_file; }
    const Fabrics& FabricsOf() const { return m_fabrics; }
    // The average colors of the fabrics' pictures, by color number, shown where a fabric has no
    // own color.
    void SetPictureColors(std::map<int, Rgb> colors);
    const DesignHistory& History() const { return m_history; }
    // The rug worked out from the design as it is, once for each change however often it is
    // asked for.
    std::shared_ptr<const PreparedRug> Prepared() const;

    // Whether the design file holds the design as it is, as far as Tavorin wrote or read it.
    bool Saved() const;
    // A change waits to be written: one that has not settled, or whose save failed.
    bool HasPendingChange() const { return m_pending; }
    // Why the design's last save failed; nothing once a save went through.
    const std::optional<std::string>& SaveFault() const { return m_saveFault; }
    // Why the fabric file could not be read: the fabrics cannot be edited then, so that the
    // file is never replaced by what little they hold. Nothing when it was read.
    const std::optional<std::string>& FabricsFault() const { return m_fabricsFile.Fault(); }
    // The loom the woven look draws, read from the loom file beside the design with the fabrics;
    // the default loom, and the fault, when that file could not be read.
    const LoomSettings& Loom() const { return m_loom; }
    const std::optional<std::string>& LoomFault() const { return m_loomFile.Fault(); }
    // Sets the loom and writes its file, asking first when another program changed it; gives
    // why it was not taken, or not saved. A loom file that could not be read is never replaced;
    // a loom that could not be saved is kept, tried again when the program closes, and named then.
    // A loom taken is a step of the history, undone as a fabric's is.
    std::optional<std::string> ChangeLoom(const LoomSettings& loom);
    // Reads the loom file again when another program changed it since, unless a loom set here
    // waits to be saved (its save asks before replacing that change); whether it did.
    bool FollowLoomOnDisk();
    // Why the fabrics' last save failed; nothing once a save went through.
    const std::optional<std::string>& FabricsSaveFault() const { return m_fabricsSaveFault; }

    // Start-up: the message texts and palette set, the design file read, or a starter design
    // opened when there is none (false then) or when it cannot be read (it is moved aside, never
    // overwritten, and the weaver told where it went); then its fabrics.
    bool Start();

    // A red button's edit: `editor` changes the design in place, asking the weaver as it goes,
    // and saves it; what it leaves is one step. True when the design changed.
    bool Edit(const std::function<void()>& editor);
    // The workbench's changes: taken by the editors' rules and made a step at once, or refused
    // with the reason; written once they settle. Nudges of the same control, until they settle,
    // are one step.
    std::optional<std::string> ChangeValue(ValueField field, double value);
    // A size nudged joins the nudges before it; a color chosen or a segment inserted, removed
    // or moved is a step of its own.
    enum class SegmentGesture { Nudge, Step };
    std::optional<std::string> ChangeSegments(const std::vector<SegmentEdit>& segments,
                                              SegmentGesture gesture = SegmentGesture::Nudge);
    // What the last change of the segments did to their fabrics (FabricsFollowing::note).
    const std::string& SegmentNote() const { return m_segmentNote; }
    // A variation chosen: its shwoosh and ratio, taken by the same rules, one step written at once.
    std::optional<std::string> AdoptVariation(double shwoosh, double ratio);
    // A design found for a look: its shwoosh, ratio, picks per inch and sizes, taken by the same
    // rules, one step written at once.
    std::optional<std::string> AdoptFound(const FoundValues& values);
    // Writes a change that waits; false, with SaveFault() saying why, when it failed.
    bool Settle();

    void Undo();
    void Redo();

    // Design > Open...: reads `file` and goes on with it, one step of the history; false, and
    // told, when it cannot be read or the design open could not be saved first.
    bool Open(const std::filesystem::path& file);
    // Design > New...: the starter design, written to `file` and open. Never over a file that
    // is there but is no design. A name without an ending gets ".txt", as with Save As.
    bool New(const std::filesystem::path& file);
    // Design > Save As...: the design and the files beside it (fabrics, loom, progress at the
    // loom) copied to `file`, which stays open: the copy's files beside it are this design's.
    // Files standing beside `file` already are replaced only at the weaver's word, and never when
    // they cannot be read. Never over a file that is there but is no design.
    bool SaveAs(const std::filesystem::path& file);
    // Design > Read the file again: the design file read again, one step of the history.
    bool Revert();
    // Design > Back to the design as opened: the design as its file held it when it was opened,
    // one step of the history, written. False when it is so already.
    bool BackToOpened();

    // Whether another program has changed the design file since Tavorin last read or wrote it.
    bool ChangedOnDisk() const { return m_known.seen.ChangedSince(m_file); }
    // Offers to read the design file again when another program has changed it; true when it
    // was read.
    bool CheckDiskChange();

    // A fabric changed in the fabrics table: written to the fabric file, unless another program
    // changed that file and the weaver reads it again instead; a step of the history.
    void ChangeFabric(int color, const Fabric& fabric);

    // Writes the design file whole. When another program has changed the file since Tavorin
    // last read or wrote it, the weaver is asked first; a weaver who keeps that change gets an
    // error saying so, and the file is left as it is.
    std::optional<DesignFileError> Write();
    // Writes the design file and reads it back, which turns typed text into numbers: the save
    // after every red button's edit. Asks as Write does.
    std::optional<DesignFileError> WriteAndReadBack();

    // Exit: writes the design file. False, after telling the weaver why, when it could not be
    // written; the program then stays open so that nothing is lost.
    bool Exit();
    // Writes what the document holds that its files do not; true when nothing is left unsaved,
    // or the weaver agrees to lose it.
    bool ReadyToClose();

private:
    DesignState State() const;
    template <typename Writer> std::optional<DesignFileError> GuardedWrite(Writer write);
    std::optional<DesignFileError> KeptElsewhere();
    // Makes `before` to the design as it is now one step of the workbench's `gesture`, to be
    // written once it settles.
    void RecordPending(const DesignState& before, std::string gesture);
    // Makes `state` the document's design. `fromDisk`: its file was just read, and is not
    // written again; otherwise the file is written when it holds other values.
    void Apply(const DesignState& state, bool fromDisk);
    // Puts back where an undone or redone step leaves the design and its fabrics.
    void Move(const HistoryMove& move);
    // Reads a design file as a step named `what`, the document's design saved first when it goes.
    bool ReadAsStep(const std::filesystem::path& file, const std::string& what);
    // Reads a design file into the document as a step named `what`, whatever it held.
    bool ReadInPlace(const std::filesystem::path& file, const std::string& what);
    // Saves the design when its file holds something else, as Exit would; false, and told, when
    // it could not be: then no other design may take its place.
    bool SettledForAnotherDesign();
    // A design file may be written at `file`: none is there, or one that reads. Told when not.
    bool MayWriteDesignTo(const std::filesystem::path& file);
    // Keeps the design as the change put aside when it is on no disk: reading the file again
    // leaves it only in the history.
    void PutAsideUnsavedChange();
    // Whether the state's file holds exactly its design, as far as Tavorin wrote or read it.
    bool InItsFile(const DesignState& state) const;
    void OpenStarterDesign(const DesignFileError& unreadable);
    void LoadFabrics();
    void WriteFabrics(bool replaceUnasked = false);
    // Asks whether another program's change to a file beside the design is to be replaced.
    SideFile::MayReplace MayReplaceChangeOf(const SideFile& file, const std::string& what);
    void LoadLoom();
    void WriteLoom(bool replaceUnasked = false);
    // An undone or redone loom step: the loom set to `to` where it is still `from`.
    void MoveLoom(const LoomSettings& to, const LoomSettings& from);
    // The fabric of `color` as the fabrics have it: a fabric of nothing for none.
    Fabric FabricOf(int color) const;
    // Sets the fabric of `color` and writes the fabric file, asking first when another program
    // changed it (unless the weaver was asked already and said to replace it).
    void PutFabric(int color, const Fabric& fabric, bool replaceUnasked = false);
    // An undone or redone fabric step: to `to`, from `from` as the step left it.
    void MoveFabric(const FabricSet& to, const FabricSet& from);
    // Puts this design's file beside the copy at `target`: `ours` (nothing: this design has
    // none), unless the file there reads as the same; one that says otherwise is replaced only at
    // the weaver's word and one that cannot be read never. `same` reads the target's bytes.
    using SameAsOurs = std::function<std::optional<DesignFileError>(std::string_view, bool& same)>;
    struct CarriedFile {
        std::string what;  // "Fabrics", in the notices' titles
        const char* kind;  // "fabric file"
        std::string holds; // what one there already does: "names fabrics"
    };
    void CarryToCopy(const std::filesystem::path& target, const CarriedFile& carried,
                     const std::optional<std::string>& ours, const SameAsOurs& same);
    void CarryFilesToCopy(const std::filesystem::path& designFile);
    // Writes the fabrics and the loom when their last save failed; false when it fails again.
    bool SaveFabricsWhenUnsaved();
    bool SaveLoomWhenUnsaved();

    // What Tavorin knows of a design file: what it last saw there, and the design it holds.
    struct KnownFile {
        SeenFile seen;
        std::optional<DesignState> holds;
        // The design as the file held it when it was opened (made, or saved as).
        std::optional<DesignState> opened;
    };

    Notice& m_notice;
    RugDesign m_design;
    std::filesystem::path m_file;
    KnownFile m_known;
    // What Tavorin knew of the design files it had open before, for going back to them.
    std::map<std::filesystem::path, KnownFile> m_knownBefore;
    DesignHistory m_history;
    bool m_pending = false;
    std::optional<std::string> m_saveFault;
    // A change put aside, unsaved, when the design file was read again.
    std::optional<DesignState> m_putAside;

    Fabrics m_fabrics;
    std::string m_segmentNote;
    std::map<int, Rgb> m_pictureColors;
    SideFile m_fabricsFile;
    std::optional<std::string> m_fabricsSaveFault;
    LoomSettings m_loom;
    SideFile m_loomFile;
    std::optional<std::string> m_loomSaveFault;

    mutable std::shared_ptr<const PreparedRug> m_prepared;
    mutable std::optional<DesignValues> m_preparedFor;
};
