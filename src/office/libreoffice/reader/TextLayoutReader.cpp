// The text of a page as the office lays it out, read from its drawing: the page's text
// shapes are exported together as an EMF into memory, whose text records (one per text
// portion per laid-out line, with baseline origin and per-character advances) are matched
// back to the paragraphs.
//
// Only the shapes with text are exported, as a shape collection: a whole page's EMF
// carries every picture as an uncompressed bitmap (tens of megabytes, a second a slide on
// picture-heavy decks), while its text shapes alone take a few milliseconds. The export
// moves the collection's drawing so that the shapes' bounding box (their BoundRect, which
// is what they draw) starts half a device pixel (13/100 mm at the office's 96 dpi) before
// its origin; both are added back to the records.
//
// A shape that shrinks its text to fit is laid out from the shrink factor the office's
// shared text engine was left with by whatever it drew last: the same slide comes out at
// another size after another page was drawn. Asking such a shape for its font scale lays
// it out afresh and leaves that factor behind, so the page is drawn as it is on its own.

#include <map>
#include <tuple>

#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/SimpleFontMetric.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XFont.hpp>
#include <com/sun/star/awt/XToolkit.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/drawing/TextFitToSizeType.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/io/XOutputStream.hpp>
#include <com/sun/star/io/XSequenceOutputStream.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>

#include "office/libreoffice/reader/DrawnText.h"
#include "office/libreoffice/reader/EmfText.h"
#include "office/libreoffice/reader/UnoProps.h"
#include "office/libreoffice/reader/Walk.h"

namespace lv::office::reader {

using namespace css;

namespace {

// The export places the drawing half a pixel in from the shapes' box (see above).
constexpr int32_t kHalfPixel = 13;

template <class T>
uno::Reference<T> Make(const uno::Reference<uno::XComponentContext>& context, const char* name) {
    return uno::Reference<T>(context->getServiceManager()->createInstanceWithContext(
                                 rtl::OUString::createFromAscii(name), context),
                             uno::UNO_QUERY_THROW);
}

// Font measures from the office's own fonts (a screen-compatible device), at an em of
// 1000 units, kept per face, weight and slant.
class OfficeFontMeasure : public FontMeasure {
public:
    explicit OfficeFontMeasure(const uno::Reference<uno::XComponentContext>& context) {
        auto toolkit = Make<awt::XToolkit>(context, "com.sun.star.awt.Toolkit");
        device_ = toolkit->createScreenCompatibleDevice(16, 16);
    }

    Metric Measure(const std::u16string& face, int32_t weight, bool italic) override {
        Font& font = Get(face, weight, italic);
        return font.metric;
    }

    double Advance(const std::u16string& face, int32_t weight, bool italic,
                   char16_t character) override {
        Font& font = Get(face, weight, italic);
        if (!font.font.is())
            return -1;
        auto found = font.advances.find(character);
        if (found != font.advances.end())
            return found->second;
        double advance = -1;
        try {
            advance = font.font->getCharWidth(character) / kEm;
        } catch (const uno::RuntimeException&) {
        }
        font.advances[character] = advance;
        return advance;
    }

private:
    static constexpr double kEm = 1000.0;
    struct Font {
        uno::Reference<awt::XFont> font;
        Metric metric;
        std::map<char16_t, double> advances;
    };

    Font& Get(const std::u16string& face, int32_t weight, bool italic) {
        const bool bold = weight >= 600;
        auto key = std::make_tuple(face, bold, italic);
        auto found = fonts_.find(key);
        if (found != fonts_.end())
            return found->second;
        Font& font = fonts_[key];
        if (!device_.is())
            return font;
        try {
            awt::FontDescriptor descriptor;
            descriptor.Name = rtl::OUString(reinterpret_cast<const sal_Unicode*>(face.data()),
                                            static_cast<sal_Int32>(face.size()));
            descriptor.Height = static_cast<sal_Int16>(kEm);
            descriptor.Weight = bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL;
            descriptor.Slant = italic ? awt::FontSlant_ITALIC : awt::FontSlant_NONE;
            font.font = device_->getFont(descriptor);
            if (font.font.is()) {
                const awt::SimpleFontMetric metric = font.font->getFontMetric();
                if (metric.Ascent > 0 && metric.Descent >= 0) {
                    font.metric.ascent = metric.Ascent / kEm;
                    font.metric.descent = metric.Descent / kEm;
                }
            }
        } catch (const uno::RuntimeException&) {
            font.font.clear();  // the defaults stand
        }
        return font;
    }

    uno::Reference<awt::XDevice> device_;
    std::map<std::tuple<std::u16string, bool, bool>, Font> fonts_;
};

// Lays out a shape that shrinks its text to fit from scratch (see the top of the file);
// whether it was one.
bool SettleShrinkToFit(const uno::Reference<beans::XPropertySet>& shape) {
    if (Prop<drawing::TextFitToSizeType>(shape, "TextFitToSize", drawing::TextFitToSizeType_NONE) !=
        drawing::TextFitToSizeType_AUTOFIT)
        return false;
    Prop<sal_Int16>(shape, "TextFitToSizeScale");
    return true;
}

bool HasText(const snapshot::ShapeRecord& shape) {
    if (shape.hasTextFrame != 0) {
        for (const auto& paragraph : shape.textFrame.paragraphs) {
            if (!paragraph.text.empty())
                return true;
        }
    }
    for (const auto& item : shape.groupItems) {
        if (HasText(item))
            return true;
    }
    return false;
}

// The drawing as EMF into `out`. (No CurrentPage: given with shapes of a master page, it
// makes the office draw nothing.)
uno::Sequence<beans::PropertyValue> Arguments(const uno::Reference<io::XOutputStream>& out) {
    uno::Sequence<beans::PropertyValue> values(2);
    values.getArray()[0].Name = "OutputStream";
    values.getArray()[0].Value <<= out;
    values.getArray()[1].Name = "MediaType";
    values.getArray()[1].Value <<= rtl::OUString("image/x-emf");
    return values;
}

}  // namespace

void ReadTextLayout(const uno::Reference<drawing::XShapes>& page, TextLayoutCache& cache,
                    std::vector<snapshot::ShapeRecord>& shapes, std::vector<std::string>& warnings,
                    const std::string& where) {
    if (!cache.services.is() || !page.is())
        return;
    try {
        // The page's shapes that hold text, and the box around them.
        auto collection =
            Make<drawing::XShapes>(cache.services, "com.sun.star.drawing.ShapeCollection");
        bool any = false, settled = false;
        sal_Int32 left = 0, top = 0;
        for (const auto& shape : shapes) {
            // A hidden shape draws nothing and would widen the box the drawing is placed by.
            if (shape.path.empty() || shape.visible == 0 || !HasText(shape))
                continue;
            uno::Reference<drawing::XShape> member(page->getByIndex(shape.path.front()),
                                                   uno::UNO_QUERY);
            if (!member.is())
                continue;
            uno::Reference<beans::XPropertySet> props(member, uno::UNO_QUERY);
            if (!settled)
                settled = SettleShrinkToFit(props);  // the first such shape drawn
            const awt::Rectangle box = Prop<awt::Rectangle>(props, "BoundRect", {});
            if (!any || box.X < left)
                left = box.X;
            if (!any || box.Y < top)
                top = box.Y;
            collection->add(member);
            any = true;
        }
        if (!any)
            return;
        auto out = Make<io::XOutputStream>(cache.services, "com.sun.star.io.SequenceOutputStream");
        auto filter =
            Make<document::XFilter>(cache.services, "com.sun.star.drawing.GraphicExportFilter");
        uno::Reference<document::XExporter>(filter, uno::UNO_QUERY_THROW)
            ->setSourceDocument(uno::Reference<lang::XComponent>(collection, uno::UNO_QUERY_THROW));
        if (!filter->filter(Arguments(out))) {
            warnings.push_back("LibreOffice could not draw the text of " + where +
                               ": its text is placed by the paragraph formats");
            return;
        }
        const uno::Sequence<sal_Int8> bytes =
            uno::Reference<io::XSequenceOutputStream>(out, uno::UNO_QUERY_THROW)->getWrittenBytes();
        emf::TextDrawing drawing =
            emf::ReadEmfText(reinterpret_cast<const uint8_t*>(bytes.getConstArray()),
                             static_cast<size_t>(bytes.getLength()));
        if (!drawing.error.empty()) {
            warnings.push_back("the text drawing of " + where + " is damaged (" + drawing.error +
                               "): only the text before the damage is placed as drawn");
        }
        for (auto& record : drawing.records) {
            record.x += left + kHalfPixel;
            record.y += top + kHalfPixel;
        }
        if (!cache.fonts)
            cache.fonts = std::make_shared<OfficeFontMeasure>(cache.services);
        MatchDrawnText(drawing.records, shapes, *cache.fonts);
    } catch (const uno::Exception& e) {
        warnings.push_back("LibreOffice could not lay out the text of " + where + " (" +
                           Utf8(e.Message) + "): its text is placed by the paragraph formats");
    }
}

}  // namespace lv::office::reader
