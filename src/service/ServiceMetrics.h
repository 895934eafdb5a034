#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace lv {

// How a conversion request ended, as the metrics and the request log name it.
enum class RequestOutcome {
    Converted,
    BadRequest,   // 400, 401, 404, 413
    Refused,      // 422: the deck cannot be converted
    Busy,         // 429
    Failed,       // 500
    Unavailable,  // 503
    TimedOut,     // 504
    ClientGone,   // the client went away; nothing was answered
    Cancelled,    // DELETE /jobs/ID ended the job before it was done
};
const char* OutcomeName(RequestOutcome outcome);

// The service's counters, read by GET /metrics. Thread-safe.
class ServiceMetrics {
public:
    void Finished(RequestOutcome outcome);
    // A conversion that ran, however it ended, took `seconds`.
    void Converted(double seconds);
    void BytesIn(uint64_t bytes) { bytesIn_ += bytes; }
    void BytesOut(uint64_t bytes) { bytesOut_ += bytes; }

    // The Prometheus text exposition (version 0.0.4) of the counters and of the gauges
    // given: requests waiting, workers converting, workers with a warm office, offices
    // started again after the first of each worker.
    std::string Text(int queued, int busy, int warm, int officeRestarts) const;

    // Upper bounds of the conversion-seconds histogram's buckets.
    static constexpr std::array<double, 10> kBuckets = {0.5, 1, 2, 5, 10, 20, 30, 60, 120, 300};

private:
    mutable std::mutex mutex_;
    std::array<uint64_t, 9> outcomes_{};
    std::array<uint64_t, kBuckets.size()> buckets_{};
    uint64_t conversions_ = 0;
    double seconds_ = 0;
    std::atomic<uint64_t> bytesIn_{0}, bytesOut_{0};
};

}  // namespace lv
