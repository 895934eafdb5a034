#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "office/snapshot/DeckSnapshot.h"

namespace lv::office::snapshot {

// The snapshot's compact serialised form, as the reader component inside the office
// sends it: a magic and version, then every field in Fields() order, little-endian
// (integers and floats 4 bytes, strings and lists a 4-byte count then the items).
std::vector<uint8_t> EncodeSnapshot(DeckSnapshot& deck);

// Reads EncodeSnapshot's output back. Throws std::runtime_error when the bytes are not a
// snapshot of this version or end early.
DeckSnapshot DecodeSnapshot(const uint8_t* data, size_t size);

// The snapshot as an indented JSON document, members named as in the object model.
std::string SnapshotJson(DeckSnapshot& deck);

}  // namespace lv::office::snapshot
