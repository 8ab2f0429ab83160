/*
 * Counts answered requests in relaxed atomics and prints them as Prometheus text. record() adds
 * one answer to its status code, its latency bucket, the time sum and the total; text() reads
 * these back and adds the two gauges its caller passes in. The counters are loaded one at a time
 * without a lock, so text written while record() runs may show only part of that answer.
 */
#include "metrics.h"

#include <cstdio>

namespace registration {

void Metrics::record(int status, double seconds) {
  // A status outside 100 to 599 has no slot to report, so it is left out here but still counts in
  // the latency and the total.
  if (status >= 100 && status < 600) byStatus_[static_cast<std::size_t>(status)].fetch_add(1, std::memory_order_relaxed);
  // The search stops at the first bound not below the time, so a time equal to a bound falls in
  // that bound's bucket, as "le" requires: 0.003 s stops at 0.005, index 3. Above 2.5 s the index
  // is 12, the extra slot.
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
  microseconds_.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::text(int openConnections, int inProgress) const {
  std::string out;
  char line[160];
  out += "# HELP registration_requests_total Requests answered, by HTTP status code.\n";
  out += "# TYPE registration_requests_total counter\n";
  std::uint64_t errors = 0;
  for (std::size_t status = 100; status < byStatus_.size(); ++status) {
    const std::uint64_t n = byStatus_[status].load(std::memory_order_relaxed);
    if (n == 0) continue;
    if (status >= 500) errors += n;
    std::snprintf(line, sizeof line, "registration_requests_total{code=\"%zu\"} %llu\n", status,
                  static_cast<unsigned long long>(n));
    out += line;
  }
  out += "# HELP registration_errors_total Requests answered with a server error (5xx).\n";
  out += "# TYPE registration_errors_total counter\n";
  out += "registration_errors_total " + std::to_string(errors) + "\n";
  out += "# HELP registration_request_duration_seconds Time from a request's last byte to its answer.\n";
  out += "# TYPE registration_request_duration_seconds histogram\n";
  // Each slot holds only its own range, while an "le" bucket includes the shorter ones too: slots
  // 2, 1, 0 print as 2, 3, 3.
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i <= kBuckets.size(); ++i) {
    cumulative += buckets_[i].load(std::memory_order_relaxed);
    if (i < kBuckets.size())
      std::snprintf(line, sizeof line, "registration_request_duration_seconds_bucket{le=\"%g\"} %llu\n", kBuckets[i],
                    static_cast<unsigned long long>(cumulative));
    else
      std::snprintf(line, sizeof line, "registration_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n",
                    static_cast<unsigned long long>(cumulative));
    out += line;
  }
  std::snprintf(line, sizeof line, "registration_request_duration_seconds_sum %.6f\n",
                static_cast<double>(microseconds_.load(std::memory_order_relaxed)) / 1e6);
  out += line;
  out += "registration_request_duration_seconds_count " + std::to_string(count_.load(std::memory_order_relaxed)) + "\n";
  out += "# HELP registration_open_connections Connections open now.\n";
  out += "# TYPE registration_open_connections gauge\n";
  out += "registration_open_connections " + std::to_string(openConnections) + "\n";
  out += "# HELP registration_requests_in_progress Requests taken and not yet answered.\n";
  out += "# TYPE registration_requests_in_progress gauge\n";
  out += "registration_requests_in_progress " + std::to_string(inProgress) + "\n";
  return out;
}

}  // namespace registration
