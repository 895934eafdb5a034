/*
 * Keeps the service's counters under one mutex and writes them, with gauges the caller passes in,
 * as Prometheus text: a HELP and TYPE pair before each metric, one line per outcome, a cumulative
 * histogram of conversion seconds, and byte totals kept in atomics.
 */
#include "service/ServiceMetrics.h"

#include <cstdio>

namespace lv {
namespace {

std::string Number(double value) {
    char text[32];
    // Six significant digits, no trailing zeros: 0.5 gives "0.5", 300 gives "300".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void Metric(std::string& out, const char* name, const char* type, const char* help) {
    // Each metric's HELP line, then its TYPE line, as the exposition format has them before the
    // samples.
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

const char* OutcomeName(RequestOutcome outcome) {
    switch (outcome) {
        case RequestOutcome::Converted:
            return "converted";
        case RequestOutcome::BadRequest:
            return "bad_request";
        case RequestOutcome::Refused:
            return "refused";
        case RequestOutcome::Busy:
            return "busy";
        case RequestOutcome::Failed:
            return "failed";
        case RequestOutcome::Unavailable:
            return "unavailable";
        case RequestOutcome::TimedOut:
            return "timed_out";
        case RequestOutcome::ClientGone:
            return "client_gone";
        case RequestOutcome::Cancelled:
            return "cancelled";
    }
    // Reached only for a value outside the enumeration.
    return "failed";
}

void ServiceMetrics::Finished(RequestOutcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The enumeration's order is the index: Converted counts in outcomes_[0], Cancelled in
    // outcomes_[8].
    ++outcomes_[static_cast<size_t>(outcome)];
}

void ServiceMetrics::Converted(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++conversions_;
    seconds_ += seconds;
    // Cumulative buckets: 3 seconds is counted in every bucket from 5 up to 300, six in all; 400
    // seconds is counted in none of them, only in the +Inf line.
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i])
            ++buckets_[i];
    }
}

// The gauges are not stored here; they are written as given.
std::string ServiceMetrics::Text(int queued, int busy, int warm, int officeRestarts) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    Metric(out, "lumivane_queue_length", "gauge", "Conversion requests waiting for a worker.");
    out += "lumivane_queue_length " + std::to_string(queued) + "\n";
    Metric(out, "lumivane_workers_busy", "gauge", "Workers converting a deck.");
    out += "lumivane_workers_busy " + std::to_string(busy) + "\n";
    Metric(out, "lumivane_workers_warm", "gauge", "Workers whose office is running.");
    out += "lumivane_workers_warm " + std::to_string(warm) + "\n";
    Metric(out, "lumivane_conversions_total", "counter",
           "Conversion requests answered, by outcome.");
    // Every outcome gets a line, zero or not, named by casting its index back.
    for (size_t i = 0; i < outcomes_.size(); ++i) {
        out += std::string("lumivane_conversions_total{outcome=\"") +
               OutcomeName(static_cast<RequestOutcome>(i)) + "\"} " + std::to_string(outcomes_[i]) +
               "\n";
    }
    Metric(out, "lumivane_conversion_seconds", "histogram",
           "Time the conversions took on their worker.");
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        out += "lumivane_conversion_seconds_bucket{le=\"" + Number(kBuckets[i]) + "\"} " +
               std::to_string(buckets_[i]) + "\n";
    }
    // The +Inf bucket and the count are both the number of conversions.
    out += "lumivane_conversion_seconds_bucket{le=\"+Inf\"} " + std::to_string(conversions_) + "\n";
    out += "lumivane_conversion_seconds_sum " + Number(seconds_) + "\n";
    out += "lumivane_conversion_seconds_count " + std::to_string(conversions_) + "\n";
    Metric(out, "lumivane_office_restarts_total", "counter",
           "Offices started in place of a worker's earlier one.");
    out += "lumivane_office_restarts_total " + std::to_string(officeRestarts) + "\n";
    Metric(out, "lumivane_received_bytes_total", "counter", "Bytes of decks received.");
    out += "lumivane_received_bytes_total " + std::to_string(bytesIn_.load()) + "\n";
    Metric(out, "lumivane_sent_bytes_total", "counter", "Bytes of archives sent.");
    out += "lumivane_sent_bytes_total " + std::to_string(bytesOut_.load()) + "\n";
    return out;
}

}  // namespace lv
