#include "designdocument.h"

#include "fabricsfollow.h"
#include "model/atomicfile.h"
#include "model/displaytext.h"
#include "model/loomprogress.h"
#include "model/starterdesign.h"

#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// How a design file is named in the history and in questions: its file name.
std::string FileNameOf(const fs::path& file) {
    return file.filename().string();
}

// A design file named without an ending is a text file: the Open dialog shows it then.
fs::path WithDesignEnding(fs::path file) {
    if (!file.has_extension())
        file += ".txt";
    return file;
}

// Reads a file's bytes with `parse` and tells whether they hold `ours` (for a file beside a
// copy: whether what stands there already is this design's own).
template <typename Value, typename Parse>
std::function<std::optional<DesignFileError>(std::string_view, bool&)>
ReadsAs(Value ours, Parse parse, fs::path file) {
    return [ours = std::move(ours), parse, file = std::move(file)](std::string_view bytes,
                                                                   bool& same) {
        Value theirs{};
        auto fault = parse(bytes, theirs, file);
        same = theirs == ours;
        return fault;
    };
}

} // namespace

DesignDocument::DesignDocument(fs::path file, Notice& notice)
    : m_notice(notice), m_file(std::move(file)) {}

DesignState DesignDocument::State() const {
    return {m_file, DesignValues::Of(m_design), m_design.FileLabels};
}

std::shared_ptr<const PreparedRug> DesignDocument::Prepared() const {
    DesignValues now = DesignValues::Of(m_design);
    if (!m_prepared || m_preparedFor != now) {
        m_prepared = std::make_shared<const PreparedRug>(PrepareRug(m_design));
        m_preparedFor = std::move(now);
    }
    return m_prepared;
}

bool DesignDocument::InItsFile(const DesignState& state) const {
    const KnownFile* known = &m_known;
    if (state.file != m_file) {
        const auto found = m_knownBefore.find(state.file);
        if (found == m_knownBefore.end())
            return false;
        known = &found->second;
    }
    return known->holds && known->holds->values == state.values &&
           known->holds->labels == state.labels;
}

bool DesignDocument::Saved() const {
    return InItsFile(State());
}

// Start-up -----------------------------------------------------------------------------------

bool DesignDocument::Start() {
    SetMessageTexts(m_design);
    RemoveStaleTemporaryFiles(m_file);
    std::error_code ec;
    const bool there = fs::exists(m_file, ec);
    if (auto error = ReadDesignFile(m_design, m_file))
        OpenStarterDesign(*error);
    else
        m_known.holds = State();
    m_known.opened = State();
    m_known.seen.SawNow(m_file);
    LoadFabrics();
    return there;
}

void DesignDocument::OpenStarterDesign(const DesignFileError& unreadable) {
    SetStarterDesign(m_design);
    std::error_code ec;
    if (!fs::exists(m_file, ec))
        return;
    std::string what = unreadable.Describe() + "\n\n";
    // A folder, device or pipe holds no design to keep, and moving it would disturb what it is.
    if (IsSomethingElseThanAFile(m_file)) {
        what += "It is left as it is, and a starter design was opened; it cannot be saved there.";
        m_notice.Tell("Design file could not be read", what);
        return;
    }
    if (auto backup = MoveAside(m_file))
        what += "The file was moved to " + ShownPath(*backup) +
                " so that nothing in it is lost, and a starter design was opened.";
    else
        what += "The file could not be moved aside, so it is left as it is; a starter design "
                "was opened, and saving it may fail.";
    m_notice.Tell("Design file could not be read", what);
}

// Changes ------------------------------------------------------------------------------------

bool DesignDocument::Edit(const std::function<void()>& editor) {
    m_history.CloseGesture();
    const DesignState before = State();
    editor();
    const DesignState after = State();
    if (after == before)
        return false;
    // The editor saved what it took; when that failed, the next save tries again.
    m_history.Record(before, after);
    return true;
}

void DesignDocument::RecordPending(const DesignState& before, std::string gesture) {
    m_history.Record(before, State(), {}, std::move(gesture));
    m_pending = true;
}

std::optional<std::string> DesignDocument::ChangeValue(ValueField field, double value) {
    const DesignState before = State();
    if (auto refusal = ApplyValues(m_design, {{field, value}}))
        return refusal;
    RecordPending(before, InfoOf(field).spoken);
    return std::nullopt;
}

std::optional<std::string> DesignDocument::ChangeSegments(const std::vector<SegmentEdit>& segments,
                                                          SegmentGesture gesture) {
    const DesignState before = State();
    const RugDesign recolored = m_design;
    if (auto refusal = ApplySegments(m_design, segments))
        return refusal;
    RecordPending(before, gesture == SegmentGesture::Nudge ? "segments" : "");
    // A recolored segment's fabric goes with it. A copy, and no step of its own: the old color
    // keeps its fabric, so undoing the recolor finds it as it was.
    FabricsFollowing following = FabricsFollowingSegments(recolored, m_design, m_fabrics);
    if (!FabricsFault())
        for (const auto& [color, fabric] : following.copies)
            PutFabric(color, fabric);
    m_segmentNote = std::move(following.note);
    return std::nullopt;
}

std::optional<std::string> DesignDocument::AdoptVariation(double shwoosh, double ratio) {
    FoundValues values = ValuesOf(m_design);
    values.shwoosh = shwoosh;
    values.ratio = ratio;
    return AdoptFound(values);
}

std::optional<std::string> DesignDocument::AdoptFound(const FoundValues& values) {
    if (m_pending)
        Settle();
    m_history.CloseGesture();
    RugDesign varied = m_design;
    // Only what changes is set, so that a value left as it was keeps the form it was written in.
    const FoundValues own = ValuesOf(m_design);
    std::vector<FieldValue> changed;
    for (const auto& [field, mine, theirs] :
         {std::tuple{ValueField::Shwoosh, own.shwoosh, values.shwoosh},
          std::tuple{ValueField::RepeatRatio, own.ratio, values.ratio},
          std::tuple{ValueField::PicksPerInch, own.ppi, values.ppi}})
        if (mine != theirs)
            changed.push_back({field, theirs});
    if (auto refusal = ApplyValues(varied, changed))
        return refusal;
    if (values.sizes != own.sizes) {
        std::vector<SegmentEdit> segments;
        for (std::size_t i = 0; i < values.sizes.size(); ++i)
            segments.push_back(
                {values.sizes[i],
                 varied.ColorNumbers[static_cast<int>(i) + 1].ToNumber().value_or(0)});
        if (auto refusal = ApplySegments(varied, segments))
            return refusal;
    }
    const DesignState after{m_file, DesignValues::Of(varied), m_design.FileLabels};
    m_history.Record(State(), after);
    Apply(after, false);
    return std::nullopt;
}

bool DesignDocument::Settle() {
    m_history.CloseGesture();
    if (!m_pending)
        return true;
    // Tried again at the next change, and when the program closes.
    return !Write();
}

void DesignDocument::Undo() {
    if (m_pending)
        Settle();
    if (auto move = m_history.Undo())
        Move(*move);
}

void DesignDocument::Redo() {
    if (m_pending)
        Settle();
    if (auto move = m_history.Redo())
        Move(*move);
}

void DesignDocument::Move(const HistoryMove& move) {
    Apply(move.state, false);
    if (move.fabric && move.fabric->designFile == m_file)
        MoveFabric(*move.fabric, *move.fabricFrom);
    if (move.loom && move.loom->designFile == m_file)
        MoveLoom(move.loom->loom, move.loomFrom->loom);
}

void DesignDocument::Apply(const DesignState& state, bool fromDisk) {
    const bool otherFile = state.file != m_file;
    if (otherFile) {
        m_knownBefore[m_file] = m_known;
        m_file = state.file;
        const auto known = m_knownBefore.find(state.file);
        if (known != m_knownBefore.end()) {
            m_known = known->second;
        } else {
            m_known = {};
            m_known.seen.SawNow(state.file);
        }
    }
    state.values.ApplyTo(m_design);
    m_design.FileLabels = state.labels;
    m_pending = false;
    m_saveFault.reset();
    if (otherFile || fromDisk)
        LoadFabrics();
    // An undone or redone step writes the file only when it holds other values: going back to
    // a design opened before leaves its file as it is.
    if (fromDisk || Saved())
        return;
    if (auto error = Write()) {
        m_notice.Tell("Design not saved",
                      error->Describe() + "\n\nThe design is kept in the window; it is saved with "
                                          "the next change or at Exit.");
        m_pending = true;
    } else if (m_putAside && m_putAside->file == state.file && m_putAside->values == state.values) {
        // The change put aside is back in its file.
        m_putAside.reset();
    }
}

// Design files -------------------------------------------------------------------------------

bool DesignDocument::ReadAsStep(const fs::path& file, const std::string& what) {
    if (file != m_file) {
        if (!SettledForAnotherDesign())
            return false;
    } else {
        // Reading the open file again puts aside what the document holds: a change not yet
        // saved is a step of the history, for Undo, and is not written over the file.
        m_history.CloseGesture();
        PutAsideUnsavedChange();
    }
    return ReadInPlace(file, what);
}

bool DesignDocument::ReadInPlace(const fs::path& file, const std::string& what) {
    RemoveStaleTemporaryFiles(file);
    RugDesign read = m_design;
    if (auto error = ReadDesignFile(read, file)) {
        m_notice.Tell("Design not opened",
                      error->Describe() + "\n\nThe design in the window stays open.");
        return false;
    }
    const DesignState after{file, DesignValues::Of(read), read.FileLabels};
    m_history.Record(State(), after, what);
    // What is read now is what is known of the file, whatever Tavorin knew of it before.
    m_knownBefore.erase(file);
    Apply(after, true);
    m_known.seen.SawNow(file);
    m_known.holds = after;
    // Read again, the file keeps the design it was opened with.
    if (!m_known.opened)
        m_known.opened = after;
    return true;
}

bool DesignDocument::SettledForAnotherDesign() {
    m_history.CloseGesture();
    // The design leaves as at Exit: in its file. Another design is never opened over a change
    // of this one that is on no disk.
    if (!Saved()) {
        if (auto error = Write()) {
            m_notice.Tell("Design not opened",
                          "The design in the window could not be saved, so it stays open: " +
                              error->Describe() +
                              "\n\nDesign > Save As... keeps it in another file.");
            m_pending = true;
            return false;
        }
    }
    m_pending = false;
    return true;
}

bool DesignDocument::MayWriteDesignTo(const fs::path& file) {
    std::error_code ec;
    RugDesign check;
    if (!fs::exists(file, ec) || !ReadDesignFile(check, file))
        return true;
    m_notice.Tell("Design not saved", ShownPath(file) +
                                          " is there already and is not a design Tavorin can "
                                          "read, so it is not replaced. Choose another name.");
    return false;
}

bool DesignDocument::Open(const fs::path& file) {
    return ReadAsStep(file, "opening " + FileNameOf(file));
}

bool DesignDocument::Revert() {
    return ReadAsStep(m_file, "reverting " + FileNameOf(m_file));
}

bool DesignDocument::BackToOpened() {
    if (m_pending)
        Settle();
    m_history.CloseGesture();
    if (!m_known.opened || *m_known.opened == State())
        return false;
    const DesignState opened = *m_known.opened;
    m_history.Record(State(), opened, "back to the design as opened");
    Apply(opened, false);
    return true;
}

bool DesignDocument::New(const fs::path& named) {
    const fs::path file = WithDesignEnding(named);
    if (!MayWriteDesignTo(file) || !SettledForAnotherDesign())
        return false;
    RugDesign fresh = m_design;
    SetStarterDesign(fresh);
    if (auto error = WriteDesignFile(fresh, file)) {
        m_notice.Tell("New design not made", error->Describe());
        return false;
    }
    return ReadAsStep(file, "new design " + FileNameOf(file));
}

bool DesignDocument::SaveAs(const fs::path& named) {
    const fs::path file = WithDesignEnding(named);
    if (!MayWriteDesignTo(file))
        return false;
    m_history.CloseGesture();
    std::error_code ec;
    if (fs::equivalent(file, m_file, ec)) {
        if (auto error = Write()) {
            m_notice.Tell("Design not saved", error->Describe());
            m_pending = true;
            return false;
        }
        return true;
    }
    // A change not yet saved goes with the copy.
    if (auto error = WriteDesignFile(m_design, file)) {
        m_notice.Tell("Design not saved", error->Describe());
        return false;
    }
    // The change the old file could not take is in the copy.
    m_pending = false;
    CarryFilesToCopy(file);
    return ReadInPlace(file, "saving as " + FileNameOf(file));
}

void DesignDocument::PutAsideUnsavedChange() {
    if (!Saved())
        m_putAside = State();
}

bool DesignDocument::CheckDiskChange() {
    if (!ChangedOnDisk())
        return false;
    // A change not yet saved is a step of the history already, and is not written: the weaver
    // decides now which design the file keeps.
    const bool pending = m_pending;
    m_history.CloseGesture();
    const std::optional<DesignState> unsavedBefore = m_putAside;
    PutAsideUnsavedChange();
    if (m_notice.Confirm("Design changed on disk",
                         ShownPath(m_file) +
                             " was changed by another program.\n\nRead it again? Design > Undo "
                             "goes back to the design in the window.",
                         "Read it again", "Keep the window's design")) {
        m_pending = false;
        // What cannot be read stays unseen: the next save asks before it replaces it.
        return ReadAsStep(m_file, "reading " + FileNameOf(m_file) + " again");
    }
    // The weaver has chosen the window's design: the next save replaces the file unasked.
    m_putAside = unsavedBefore;
    m_known.seen.SawNow(m_file);
    m_known.holds.reset();
    if (pending)
        Settle();
    return false;
}

// Writing ------------------------------------------------------------------------------------

std::optional<DesignFileError> DesignDocument::KeptElsewhere() {
    if (!m_known.seen.ChangedSince(m_file))
        return std::nullopt;
    const std::string file = ShownPath(m_file);
    if (m_notice.Confirm("Design changed on disk",
                         file + " was changed by another program since Tavorin read it.\n\n"
                                "Replace it with the design in the window, or keep it as the "
                                "other program left it? (Design > Read the file again reads it.)",
                         "Replace it", "Keep it")) {
        // What the other program left is kept beside it when it is no design Tavorin can read.
        RugDesign probe;
        if (ReadDesignFile(probe, m_file))
            if (auto moved = MoveAside(m_file))
                m_notice.Tell("Design file moved aside",
                              file + " could not be read as a design, so it was moved to " +
                                  ShownPath(*moved) + " before the design was saved.");
        // The weaver has seen what is there now: only a change made after this is asked about.
        m_known.seen.SawNow(m_file);
        return std::nullopt;
    }
    return DesignFileError{m_file, 0,
                           "not saved, so that the change another program made to it is kept"};
}

// Writes the design file with `write`, asking first about another program's change, and again
// about one made while the file was being written: the look is taken once more right before the
// new file takes the old one's place.
template <typename Writer>
std::optional<DesignFileError> DesignDocument::GuardedWrite(Writer write) {
    for (;;) {
        if (auto kept = KeptElsewhere()) {
            m_saveFault = kept->Describe();
            return kept;
        }
        bool changedMeanwhile = false;
        const LastLook lastLook = [&]() -> std::optional<std::string> {
            if (!m_known.seen.ChangedSince(m_file))
                return std::nullopt;
            changedMeanwhile = true;
            return std::string("changed by another program while it was being saved");
        };
        // What is written, before reading it back turns typed text into numbers.
        std::string written = DesignFileText(m_design);
        auto error = write(lastLook);
        if (changedMeanwhile)
            continue;
        if (error && !error->saved) {
            m_saveFault = error->Describe();
            return error;
        }
        m_known.seen.Saw(std::move(written));
        m_known.holds = State();
        m_pending = false;
        m_saveFault.reset();
        return error;
    }
}

std::optional<DesignFileError> DesignDocument::Write() {
    return GuardedWrite(
        [&](const LastLook& lastLook) { return WriteDesignFile(m_design, m_file, lastLook); });
}

std::optional<DesignFileError> DesignDocument::WriteAndReadBack() {
    return GuardedWrite(
        [&](const LastLook& lastLook) { return SaveAndReload(m_design, m_file, lastLook); });
}

bool DesignDocument::Exit() {
    if (auto error = Write()) {
        m_notice.Tell("Design not saved",
                      error->Describe() + "\n\nTavorin stays open so that nothing is lost.");
        return false;
    }
    return true;
}

bool DesignDocument::ReadyToClose() {
    // However the program is closed, what it holds that no file does is written now, as Exit
    // writes it; what cannot be is lost only at the weaver's word.
    m_history.CloseGesture();
    std::vector<std::string> unsaved;
    if (!Saved()) {
        if (auto error = Write()) {
            m_pending = true;
            unsaved.push_back("The design: " + error->Describe());
        }
    }
    if (!SaveFabricsWhenUnsaved())
        unsaved.push_back("The fabrics: " + *m_fabricsSaveFault);
    if (!SaveLoomWhenUnsaved())
        unsaved.push_back("The loom: " + *m_loomSaveFault);
    if (m_putAside && !InItsFile(*m_putAside))
        unsaved.push_back("The design as it was before " + FileNameOf(m_putAside->file) +
                          " was read again: only Design > Undo brings it back.");
    if (unsaved.empty())
        return true;
    std::string text = "Closing Tavorin now loses what it could not save:\n";
    for (const std::string& item : unsaved)
        text += "\n" + item;
    return m_notice.Confirm("Close without saving?", text, "Close anyway", "Keep Tavorin open");
}

// Files beside the design -------------------------------------------------------------------

SideFile::MayReplace DesignDocument::MayReplaceChangeOf(const SideFile& file,
                                                        const std::string& what) {
    return [this, &file, what] {
        return m_notice.Confirm(
            what + " changed on disk",
            ShownPath(file.Path()) +
                " was changed by another program since Tavorin read it.\n\nReplace it with the " +
                (what == "Fabrics" ? "fabrics" : "loom") +
                " in the window, or read it again and drop this change?",
            "Replace it", "Read it again");
    };
}

void DesignDocument::LoadFabrics() {
    m_fabricsFile = SideFile(FabricFileFor(m_file), "fabric file");
    m_fabricsSaveFault.reset();
    Fabrics read;
    if (auto error = m_fabricsFile.Read(
            [&](std::string_view bytes) {
                return ParseFabricFileText(bytes, read, FabricFileToRead(m_file));
            },
            FabricFileToRead(m_file))) {
        m_notice.Tell("Fabrics not read", error->Describe() +
                                              "\n\nThe file is left as it is, and the design is "
                                              "drawn in the palette's colors.");
    }
    m_fabrics = std::move(read);
    ApplyFabricColors(m_design, m_fabrics, m_pictureColors);
    // The loom's file stands beside the design too, and is read with the fabrics'.
    LoadLoom();
}

void DesignDocument::LoadLoom() {
    // The progress at the loom is read when its view opens; what a killed save of it left goes
    // now, with the others'.
    RemoveStaleTemporaryFiles(ProgressFileFor(m_file));
    m_loomFile = SideFile(LoomFileFor(m_file), "loom file");
    m_loomSaveFault.reset();
    LoomSettings read;
    if (auto error = m_loomFile.Read([&](std::string_view bytes) {
            return ParseLoomFileText(bytes, read, m_loomFile.Path());
        })) {
        m_notice.Tell("Loom not read", error->Describe() +
                                           "\n\nThe file is left as it is, and the woven look "
                                           "uses natural cotton warp at 12 ends per inch.");
    }
    m_loom = read;
}

std::optional<std::string> DesignDocument::ChangeLoom(const LoomSettings& loom) {
    if (LoomFault())
        return "The loom file could not be read, so it is not replaced: " + *LoomFault();
    if (loom == m_loom && !m_loomSaveFault)
        return std::nullopt;
    const LoomSettings before = m_loom;
    m_loom = loom;
    WriteLoom();
    if (m_loom != loom)
        return "The loom file was changed by another program and read again; the loom set here "
               "was dropped.";
    // Only what reached the loom is a step: a change dropped for the file's own is none.
    m_history.RecordLoom(State(), {m_file, before}, {m_file, loom}, "loom");
    if (m_loomSaveFault)
        return *m_loomSaveFault + " The loom is kept in the window and saved again when "
                                  "Tavorin closes.";
    return std::nullopt;
}

void DesignDocument::WriteLoom(bool replaceUnasked) {
    // What the file holds now, the weaver's comments among it, is kept.
    const auto outcome =
        m_loomFile.Write([this] { return LoomFileTextFor(m_loomFile.Path(), m_loom); },
                         replaceUnasked ? SideFile::MayReplace([] { return true; })
                                        : MayReplaceChangeOf(m_loomFile, "Loom"));
    if (outcome == SideFile::Outcome::Kept)
        LoadLoom();
    else if (outcome == SideFile::Outcome::Refused)
        m_loomSaveFault = *m_loomFile.Problem();
    else
        m_loomSaveFault.reset();
}

void DesignDocument::MoveLoom(const LoomSettings& to, const LoomSettings& from) {
    // As with a fabric: another program's loom, read again at the weaver's word, is never
    // written over by an undo or a redo.
    if (LoomFault()) {
        m_notice.Tell("Loom left as it is", *LoomFault());
        return;
    }
    bool replace = false;
    if (m_loomFile.ChangedOnDisk()) {
        replace = MayReplaceChangeOf(m_loomFile, "Loom")();
        if (!replace)
            LoadLoom();
    }
    if (!replace && m_loom != from) {
        m_notice.Tell("Loom left as it is", "The loom was changed by another program, so it is "
                                            "left as that program wrote it.");
        return;
    }
    m_loom = to;
    WriteLoom(replace);
}

bool DesignDocument::FollowLoomOnDisk() {
    if (m_loomSaveFault || !m_loomFile.ChangedOnDisk())
        return false;
    LoadLoom();
    return true;
}

bool DesignDocument::SaveLoomWhenUnsaved() {
    if (m_loomSaveFault)
        WriteLoom();
    return !m_loomSaveFault;
}

Fabric DesignDocument::FabricOf(int color) const {
    const auto found = m_fabrics.find(color);
    return found == m_fabrics.end() ? Fabric{} : found->second;
}

void DesignDocument::ChangeFabric(int color, const Fabric& fabric) {
    const Fabric before = FabricOf(color);
    if (FabricsFault() || before == fabric)
        return;
    PutFabric(color, fabric);
    // Only what reached the fabrics is a step: a change dropped for the file's own is none.
    if (FabricOf(color) == fabric)
        m_history.RecordFabric(State(), {m_file, color, before}, {m_file, color, fabric},
                               "fabric of color " + std::to_string(color));
}

void DesignDocument::MoveFabric(const FabricSet& to, const FabricSet& from) {
    // A step moves the fabric only where it is still as the step left it: another program's
    // change, read again at the weaver's word, is never written over by an undo or a redo.
    bool replace = false;
    if (m_fabricsFile.ChangedOnDisk()) {
        replace = MayReplaceChangeOf(m_fabricsFile, "Fabrics")();
        if (!replace)
            LoadFabrics();
    }
    if (!replace && FabricOf(to.color) != from.fabric) {
        m_notice.Tell("Fabric left as it is",
                      "The fabric of color " + std::to_string(to.color) +
                          " was changed by another program, so it is left as that program "
                          "wrote it.");
        return;
    }
    PutFabric(to.color, to.fabric, replace);
}

void DesignDocument::SetPictureColors(std::map<int, Rgb> colors) {
    m_pictureColors = std::move(colors);
    ApplyFabricColors(m_design, m_fabrics, m_pictureColors);
}

void DesignDocument::PutFabric(int color, const Fabric& fabric, bool replaceUnasked) {
    // A fabric file that could not be read is never replaced by what little the table holds.
    if (FabricsFault())
        return;
    m_fabrics[color] = fabric;
    WriteFabrics(replaceUnasked);
    ApplyFabricColors(m_design, m_fabrics, m_pictureColors);
}

void DesignDocument::WriteFabrics(bool replaceUnasked) {
    const fs::path file = FabricFileFor(m_file);
    std::error_code ec;
    if (!NamesAnyFabric(m_fabrics) && !fs::exists(fs::symlink_status(file, ec))) {
        m_fabricsSaveFault.reset();
        return;
    }
    std::optional<DesignFileError> fault;
    const auto outcome = m_fabricsFile.Write(
        [&] {
            std::string bytes;
            fault = FabricFileBytes(m_fabrics, file, FabricFileToRead(m_file), bytes);
            return bytes;
        },
        replaceUnasked ? SideFile::MayReplace([] { return true; })
                       : MayReplaceChangeOf(m_fabricsFile, "Fabrics"));
    if (outcome == SideFile::Outcome::Kept) {
        LoadFabrics();
        return;
    }
    if (outcome == SideFile::Outcome::Refused || fault) {
        // Tried again when the program closes.
        m_fabricsSaveFault = fault ? fault->Describe() : *m_fabricsFile.Problem();
        return;
    }
    m_fabricsSaveFault.reset();
}

bool DesignDocument::SaveFabricsWhenUnsaved() {
    if (m_fabricsSaveFault)
        WriteFabrics();
    return !m_fabricsSaveFault;
}

void DesignDocument::CarryToCopy(const fs::path& target, const CarriedFile& carried,
                                 const std::optional<std::string>& ours, const SameAsOurs& same) {
    const std::string& what = carried.what;
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(target, ec));
    if (!there && !ours)
        return;
    if (there) {
        // Another design's file may be there: it is replaced only at the weaver's word, and
        // never when it cannot be read, as a design file that cannot be read is never.
        bool isSame = false;
        if (auto fault = ReadFileWith(target, carried.kind, [&](std::string_view bytes) {
                return same(WithoutByteOrderMark(bytes), isSame);
            })) {
            m_notice.Tell(what + " not saved", fault->Describe() + "\n\nIt is not a " +
                                                   carried.kind +
                                                   " Tavorin can read, so it is left as it is; "
                                                   "the copy has none of its own.");
            return;
        }
        if (isSame)
            return;
        if (!m_notice.Confirm(what + " there already",
                              ShownPath(target) + " already " + carried.holds +
                                  ".\n\nReplace it with this design's, or keep it for the copy?",
                              "Replace it", "Keep it"))
            return;
    }
    if (!ours) {
        // This design has none: neither has its copy.
        if (!fs::remove(target, ec) && ec)
            m_notice.Tell(what + " not saved", ShownPath(target) + ": " + ec.message());
        return;
    }
    if (auto problem = ReplaceFileAtomically(target, *ours))
        m_notice.Tell(what + " not saved", *problem);
}

void DesignDocument::CarryFilesToCopy(const fs::path& designFile) {
    // A file of this design's that could not be read stays where it is, and goes nowhere.
    if (!FabricsFault()) {
        const fs::path target = FabricFileFor(designFile);
        std::optional<std::string> ours;
        std::string bytes;
        if (auto fault = FabricFileBytes(m_fabrics, target, FabricFileToRead(m_file), bytes))
            m_notice.Tell("Fabrics not saved", fault->Describe());
        else if (NamesAnyFabric(m_fabrics))
            ours = bytes;
        CarryToCopy(target, {"Fabrics", "fabric file", "names fabrics"}, ours,
                    ReadsAs(m_fabrics, ParseFabricFileText, target));
    }
    if (!LoomFault()) {
        const fs::path target = LoomFileFor(designFile);
        std::optional<std::string> ours;
        if (m_loomFile.Existed() || m_loom != LoomSettings{})
            ours = LoomFileText(m_loom);
        CarryToCopy(target, {"Loom", "loom file", "names a loom"}, ours,
                    ReadsAs(m_loom, ParseLoomFileText, target));
    }
    // The pick under way at the loom is the copy's too: a copy of a design begun at the loom is
    // woven from where it stands, and a copy over another design's does not take that one's.
    LoomProgress progress(m_file);
    if (!progress.Read()) {
        const fs::path target = ProgressFileFor(designFile);
        std::optional<std::string> ours;
        if (progress.File().Existed())
            ours = progress.Text();
        CarryToCopy(target, {"Progress at the loom", "progress file", "holds a pick under way"},
                    ours, ReadsAs(progress.Pick(), ParseProgressText, target));
    }
}
