/*
 * Presents an open document's draw pages as a Slides collection. LoSlides counts pages live and
 * hands out per-slide LoSlideRange objects, or Slide items that point into the deck snapshot. A
 * range gives an LoSlideShowTransition or exports the page as a PNG picture. Office calls run
 * through the session's Run with a text naming the work. Effect values come from the snapshot
 * returned by the model callback, while the advance time is read live from the page. Indexes count
 * from 1 throughout.
 */
#include "office/libreoffice/LibreOfficeSlides.h"

#include "office/SlideShowTransition.h"

#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>

#include "office/libreoffice/SlidePictureExport.h"

namespace lv::office {

using namespace com::sun::star;

namespace {

// AdvanceTime compares the page's Change value with this, and any other value makes it report 0.
constexpr sal_Int32 kAdvanceAutomatically = 1;  // the page property Change: 0 click, 2 semi

// Transition of one slide: index_ (from 1) selects the snapshot entry, and page_ is the same
// slide's live property set.
class LoSlideShowTransition : public SlideShowTransition {
public:
    LoSlideShowTransition(std::shared_ptr<OfficeSession> session,
                          uno::Reference<beans::XMultiPropertySet> page, std::string what,
                          std::function<ModelPtr()> model, int32_t index)
        : session_(std::move(session)),
          page_(std::move(page)),
          what_(std::move(what)),
          model_(std::move(model)),
          index_(index) {}

    // The effect members come from the deck's snapshot.
    int32_t EntryEffect() override { return Recorded().EntryEffect(); }
    int32_t Speed() override { return Recorded().Speed(); }
    int32_t AdvanceOnClick() override { return Recorded().AdvanceOnClick(); }
    int32_t AdvanceOnTime() override { return Recorded().AdvanceOnTime(); }
    int32_t Hidden() override { return Recorded().Hidden(); }
    int32_t LoopSoundUntilNext() override { return Recorded().LoopSoundUntilNext(); }
    office::SoundEffect SoundEffect() override { return Recorded().SoundEffect(); }

    // Fetches Change and HighResDuration in one call and reports seconds only for automatically
    // advancing slides. For example, Change 1 with HighResDuration 2.5 gives 2.5f, while Change 0
    // gives 0 whatever the duration; a duration of 0 or less also gives 0.
    float AdvanceTime() override {
        return session_->Run("reading the advance time of " + what_, [&] {
            uno::Sequence<rtl::OUString> names(2);
            names.getArray()[0] = "Change";
            names.getArray()[1] = "HighResDuration";
            uno::Sequence<uno::Any> values = page_->getPropertyValues(names);
            sal_Int32 change = 0;
            // The length check comes before values[1] is read, so a short result sequence yields 0
            // instead of indexing past its end.
            if (values.getLength() < 2 || !(values[0] >>= change) ||
                change != kAdvanceAutomatically) {
                return 0.0f;
            }
            double seconds = 0;
            if (!(values[1] >>= seconds)) {
                // Offices without the fine duration have whole seconds only.
                uno::Reference<beans::XPropertySet> properties(page_, uno::UNO_QUERY_THROW);
                sal_Int32 whole = 0;
                // If Duration holds no integer, whole stays 0 and the method returns 0.
                properties->getPropertyValue("Duration") >>= whole;
                seconds = whole;
            }
            return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
        });
    }

private:
    // Calls model_ on every read, and CheckIndex is given the snapshot's slide count before the
    // index is turned into a vector position: index 3 reads slides[2].
    RecordedTransition Recorded() {
        ModelPtr model = model_();
        CheckIndex(index_, model->deck.slides.size(), "the slides");
        return RecordedTransition(model->deck.slides[static_cast<size_t>(index_ - 1)].transition);
    }

    std::shared_ptr<OfficeSession> session_;
    uno::Reference<beans::XMultiPropertySet> page_;
    std::string what_;
    std::function<ModelPtr()> model_;
    int32_t index_;
};

// A range holding exactly one slide, so Count is fixed at 1.
class LoSlideRange : public SlideRange {
public:
    LoSlideRange(std::shared_ptr<OfficeSession> session, uno::Reference<drawing::XDrawPage> page,
                 std::string what, std::function<ModelPtr()> model, int32_t index)
        : session_(std::move(session)),
          page_(std::move(page)),
          what_(std::move(what)),
          model_(std::move(model)),
          index_(index) {}

    int32_t Count() override { return 1; }

    // UNO_QUERY (not UNO_QUERY_THROW) gives an empty reference when the page lacks the interface,
    // and that case is reported as a Failed AutomationError outside the session call.
    std::unique_ptr<office::SlideShowTransition> SlideShowTransition() override {
        uno::Reference<beans::XMultiPropertySet> properties = session_->Run(
            "reading the slide show settings of " + what_,
            [&] { return uno::Reference<beans::XMultiPropertySet>(page_, uno::UNO_QUERY); });
        if (!properties.is()) {
            throw AutomationError(ErrorCode::Failed, "no slide show settings on " + what_);
        }
        return std::make_unique<LoSlideShowTransition>(session_, properties, what_, model_, index_);
    }

    void Export(const std::string& fileName, const std::string& filterName, int32_t scaleWidth,
                int32_t scaleHeight) override {
        // The check is an exact comparison, so only "PNG" and "png" pass; "Png" fails with
        // InvalidArgument before anything is exported.
        if (filterName != "PNG" && filterName != "png") {
            throw AutomationError(ErrorCode::InvalidArgument,
                                  "cannot export " + what_ + " as \"" + filterName +
                                      "\": only PNG pictures are supported");
        }
        ExportSlidePicture(*session_, page_, fileName, scaleWidth, scaleHeight, what_);
    }

private:
    std::shared_ptr<OfficeSession> session_;
    uno::Reference<drawing::XDrawPage> page_;
    std::string what_;
    std::function<ModelPtr()> model_;
    int32_t index_;
};

class LoSlides : public Slides {
public:
    LoSlides(std::shared_ptr<OfficeSession> session, uno::Reference<drawing::XDrawPages> pages,
             std::string fileName, std::function<ModelPtr()> model)
        : session_(std::move(session)),
          pages_(std::move(pages)),
          fileName_(std::move(fileName)),
          model_(std::move(model)) {}

    int32_t Count() override {
        return session_->Run("counting the slides of " + fileName_,
                             [&] { return static_cast<int32_t>(pages_->getCount()); });
    }

    // Index 0 or below never queries the office, and an index past the end throws
    // IndexOutOfBoundsException, which is swallowed. In both cases found stays empty and the
    // method throws BadIndex.
    std::unique_ptr<SlideRange> Range(int32_t index) override {
        std::string what = "slide " + std::to_string(index) + " of " + fileName_;
        uno::Reference<drawing::XDrawPage> page = session_->Run("reading " + what, [&] {
            uno::Reference<drawing::XDrawPage> found;
            try {
                if (index >= 1)
                    pages_->getByIndex(index - 1) >>= found;
            } catch (const lang::IndexOutOfBoundsException&) {
            }
            return found;
        });
        if (!page.is()) {
            throw AutomationError(ErrorCode::BadIndex,
                                  "there is no " + what + " (the index counts from 1)");
        }
        return std::make_unique<LoSlideRange>(session_, page, what, model_, index);
    }

    // Checks against the snapshot's slide count, not the live page count that Count reports.
    Slide Item(int32_t index) override {
        ModelPtr model = model_();
        CheckIndex(index, model->deck.slides.size(), "the slides");
        return {model, &model->deck.slides[static_cast<size_t>(index - 1)]};
    }

private:
    std::shared_ptr<OfficeSession> session_;
    uno::Reference<drawing::XDrawPages> pages_;
    std::string fileName_;
    std::function<ModelPtr()> model_;
};

}  // namespace

std::unique_ptr<Slides> MakeLibreOfficeSlides(std::shared_ptr<OfficeSession> session,
                                              uno::Reference<drawing::XDrawPages> pages,
                                              const std::string& fileName,
                                              std::function<ModelPtr()> model) {
    return std::make_unique<LoSlides>(std::move(session), std::move(pages), fileName,
                                      std::move(model));
}

}  // namespace lv::office
