-- wrk: GET /health, the HTTP layer alone, beside the result posts.
function done(summary, latency, requests)
  io.write(string.format("RESULT requests=%d seconds=%.3f non2xx=%d errors=%d p50_us=%d " ..
                         "p99_us=%d\n", summary.requests, summary.duration / 1e6,
                         summary.errors.status, summary.errors.connect + summary.errors.read +
                         summary.errors.write + summary.errors.timeout,
                         latency:percentile(50), latency:percentile(99)))
end
