#pragma once

#include "model/fabrics.h"

#include <QImage>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The pictures of the weaver's own fabrics, read from beside the design, for the woven look to
// lay its strips from and for the flat drawings to take their average color.

struct ClothPicture {
    QImage image;          // the picture, at most kLargestClothPicture pixels on a side
    double inchesWide = 0; // how much of the fabric it shows across
    double inchesHigh = 0; // and along
    Rgb average = kBlack;  // its average color
};

// The pictures by the color the rug is drawn in.
using ClothPictures = std::map<Rgb, ClothPicture>;

inline constexpr int kLargestClothPicture = 1024;

struct FabricPicturesRead {
    std::map<int, ClothPicture> byColorNumber;
    // The average color of each picture: what the flat drawings show for a fabric without an
    // own color (ApplyFabricColors).
    std::map<int, Rgb> averages;
    // A picture that cannot be read, with the fabric file's line: "rugdata.txt.fabrics: line 2:
    // the picture plaid.jpg cannot be read; color 9 is drawn in its color".
    std::vector<std::string> faults;
};

// Reads the pictures the fabrics name, each by its path from the design file's folder.
FabricPicturesRead ReadFabricPictures(const Fabrics& fabrics,
                                      const std::filesystem::path& designFile);

// The pictures of a design's fabrics, read again only when a fabric's picture or the design's
// file changed: asked for, read (on a worker where the caller wishes), then kept.
class KeptFabricPictures {
public:
    // Whether the pictures `fabrics` names beside `designFile` are other than those asked for
    // last (the first time, always); they are the ones asked for from then on.
    bool Ask(const Fabrics& fabrics, const std::filesystem::path& designFile);
    // Whether the pictures asked for last name any file to read.
    bool NamesAny() const { return !m_named.empty(); }
    // Keeps what was read for the pictures asked for last.
    void Keep(FabricPicturesRead read) { m_read = std::move(read); }
    const FabricPicturesRead& Read() const { return m_read; }

private:
    std::map<int, FabricPicture> m_named;
    std::filesystem::path m_designFile;
    FabricPicturesRead m_read;
    bool m_askedOnce = false;
};

// The pictures by the color each fabric's number is drawn in, in `design` (its palette with the
// fabrics' colors applied).
std::shared_ptr<const ClothPictures> PicturesByDrawnColor(const FabricPicturesRead& read,
                                                          const RugDesign& design);
