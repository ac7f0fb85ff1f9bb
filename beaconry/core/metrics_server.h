// Serves the monitor's metrics over HTTP (GET /metrics) on its own thread, for Prometheus.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "beaconry/core/http_request.h"
#include "platform/result.h"

namespace beaconry {

class MetricsServer {
public:
    // Listens on `address` and answers every GET /metrics with render() (called on the
    // server's thread). Fails with the cause when the address cannot be bound.
    static platform::Result<std::unique_ptr<MetricsServer>> Listen(const ListenAddress &address,
                                                                    std::function<std::string()> render);
    ~MetricsServer();  // stops serving
    MetricsServer(const MetricsServer &) = delete;
    MetricsServer &operator=(const MetricsServer &) = delete;

    // "127.0.0.1:9464" or "[::1]:9464", with the port actually bound.
    const std::string &address() const { return address_; }

private:
    MetricsServer() = default;
    class Serving;
    std::unique_ptr<Serving> serving_;
    std::string address_;
};

}  // namespace beaconry
