#pragma once

#include "model/keptdesign.h"

#include <optional>
#include <string>

// A design handed over in a link: the design file and the fabric and loom files beside it, in
// the link's fragment (after '#', which a browser never sends to a server), so that the page
// opens it in any browser that has the page, with nothing uploaded anywhere. The fragment is
// "share=" and the files as JSON (every byte above 127 written \u00XX), deflated, in base64url.
std::string ShareFragment(const std::string& name, const std::string& design,
                          const BesideBytes& beside);
