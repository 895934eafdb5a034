#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "office/AutomationError.h"
#include "office/snapshot/DeckSnapshot.h"

namespace lv::office {

// The calls that cannot be served from a snapshot: exports and writes go to the office
// (or the fake) while the presentation is open.
class LiveDocument {
public:
    virtual ~LiveDocument() = default;
    // Writes the picture of the shape (PNG at one pixel per point of the area it draws)
    // to `path`; returns that area's top-left corner on the page, in points.
    struct Origin {
        float left = 0, top = 0;
    };
    virtual Origin ExportShape(const snapshot::ShapeRecord& shape, const std::string& path) = 0;
    // Replaces the characters [start, start + length) (from 1) of the shape's text, on a
    // document open in the office, which is never stored: the user's file keeps its text.
    // The shape keeps its size, whatever room the new text takes.
    virtual void SetText(const snapshot::ShapeRecord& shape, int32_t start, int32_t length,
                         const std::string& text) = 0;
    // Writes the bytes of the shape's embedded sound to `path`.
    virtual void ExportSound(const snapshot::ShapeRecord& shape, const std::string& path) = 0;
    // Writes the bytes of media the document holds ("vnd.sun.star.Package:..." addresses,
    // such as a transition's embedded sound) to `path`.
    virtual void ExportMedia(const std::string& url, const std::string& path) = 0;
};

// One deck's model as the objects of the layer read it: the snapshot, the live calls,
// and the file's name for error texts.
struct ModelSource {
    snapshot::DeckSnapshot deck;
    std::shared_ptr<LiveDocument> live;
    std::string fileName;
};

using ModelPtr = std::shared_ptr<const ModelSource>;

// A collection index outside 1 .. count: throws BadIndex naming the collection.
void CheckIndex(int32_t index, size_t count, const char* collection);

// The base of the layer's objects read from a snapshot: the model it belongs to (kept
// alive while the object lives) and its record.
template <class Record>
class ModelObject {
public:
    ModelObject(ModelPtr model, const Record* record) : model_(std::move(model)), record_(record) {}

protected:
    const Record& R() const { return *record_; }
    ModelPtr model_;
    const Record* record_;
};

}  // namespace lv::office
