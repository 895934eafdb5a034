/*
 * Builds a conversion job from the task, converts it through an office that the task's
 * cancellation can end, then tells the slot and finishes the task with the outcome and the seconds
 * since it began.
 */
#include "service/RunDeck.h"

#include <chrono>

#include "compose/SoundPipeline.h"
#include "core/CancellableOffice.h"
#include "core/ConversionJob.h"
#include "core/ConvertDeck.h"
#include "office/OpenRefusal.h"

namespace lv {

void RunDeck(DeckTask& task, office::OfficeSlot& slot, DeckReports& reports) {
    const auto started = std::chrono::steady_clock::now();
    ConversionJob job = MakeConversionJob(task.deckPath(), task.settings());
    if (!task.naming().outputName.empty())
        SetBaseName(job, task.naming().outputName);
    int soundMovies = 0;
    JobOutcome outcome;
    std::optional<office::ErrorCode> refusal;
    {
        auto listening = reports.Listen(task);
        office::OpenRefusalWatch refusals;
        SoundMovieNumbering numbering(task.naming().firstSoundMovie);
        outcome = ConvertDeck(job, task.progress(),
                              CancellableOffice(slot.Factory(), task.progress().cancellation()));
        soundMovies = numbering.used();
        refusal = refusals.refusal();
    }
    slot.DeckEnded(outcome == JobOutcome::Converted);

    DeckTask::End end;
    end.soundMovies = soundMovies;
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (outcome == JobOutcome::Converted) {
        end.outcome = RequestOutcome::Converted;
    } else {
        // Refused only when the office recorded a refusal to open the deck; the message is the
        // task's first error, or a generic one when none was reported.
        end.outcome = refusal ? RequestOutcome::Refused : RequestOutcome::Failed;
        end.message = task.FirstError();
        if (end.message.empty())
            end.message = "error: the conversion failed";
    }
    task.Finish(end);  // a cancelled task keeps the outcome of its cancel
}

}  // namespace lv
