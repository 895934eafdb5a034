#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "service/JobStore.h"
#include "service/ServiceMetrics.h"
#include "service/WorkerPool.h"

namespace lv {

// The HTTP side of lumivane-serve: POST /convert, the jobs (POST /jobs, GET /jobs/ID,
// GET /jobs/ID/result, DELETE /jobs/ID), GET /health, /ready and /metrics, errors as
// JSON, one JSON log line per request on standard error. A conversion's request waits
// for its task, and cancels it when its client goes away; a job's goes on alone.
class ConversionService {
public:
    struct Settings {
        uint64_t maxUploadBytes = 200ull << 20;
        std::string token;  // "": no token needed
        int connectionThreads = 16;
    };
    ConversionService(Settings settings, WorkerPool& pool, ServiceMetrics& metrics, JobStore& jobs);
    ~ConversionService();
    ConversionService(const ConversionService&) = delete;
    ConversionService& operator=(const ConversionService&) = delete;

    // Binds host:port; false with the reason in `error` when it cannot.
    bool Bind(const std::string& host, int port, std::string& error);
    // Serves until Stop (from another thread).
    void Serve();
    // Stops listening and waits for the connections being served.
    void Stop();
    // From now on /ready answers 503 and conversions are refused with 503.
    void Drain();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lv
