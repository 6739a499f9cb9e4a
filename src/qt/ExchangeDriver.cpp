#include "qt/ExchangeDriver.h"

#include <QEventLoop>

namespace zephil {

QtLinkTimer::QtLinkTimer(QObject* parent) : timer_(parent) {
    timer_.setInterval(kWaitTimerInterval);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

ExchangeDriver::ExchangeDriver(CommImage& image, UserIo io, ProgressSink& progress,
                               PasswordAsker& passwordAsker, LinkHost& host, QObject* parent)
    : QObject(parent),
      port_(this),
      timer_(this),
      exchange_(image, port_, timer_, io, progress, passwordAsker, host) {
    port_.SetLangIndex(io.texts.LangIndex());
    connect(&port_, &SerialPort::received, this, [this](const QByteArray& chunk) {
        const Bytes bytes(chunk.begin(), chunk.end());
        Drive([&] { exchange_.BytesArrived(bytes); });
    });
    connect(&timer_.timer(), &QTimer::timeout, this, [this] { Drive([&] { exchange_.TimerFired(); }); });
}

ExchangeDriver::~ExchangeDriver() { exchange_.SetTrace(nullptr); }

bool ExchangeDriver::OpenTrace(const std::string& path) {
    auto trace = std::make_unique<LinkTraceFile>(path);
    if (!trace->IsOpen()) return false;
    exchange_.SetTrace(trace.get());
    trace_ = std::move(trace);
    return true;
}

void ExchangeDriver::Abort() {
    Drive([&] { exchange_.Abort(); });
}

template <typename F>
void ExchangeDriver::Drive(F&& step) {
    const bool wasRunning = exchange_.Running();
    step();
    if (wasRunning && !exchange_.Running()) emit finished(exchange_.LastResult() == LinkResult::Succeeded);
}

bool ExchangeDriver::Start(LinkOperation op) {
    bool started = false;
    auto command = [&] {
        switch (op) {
        case LinkOperation::Read: started = exchange_.ReadCommand(); break;
        case LinkOperation::Write: started = exchange_.WriteCommand(); break;
        case LinkOperation::EmbeddedRead: started = exchange_.ReadRMGDataFromRadio(); break;
        case LinkOperation::None: break;
        }
    };
    // The command may run its whole exchange at once (a port lost at the first send).
    command();
    if (started && !exchange_.Running()) emit finished(exchange_.LastResult() == LinkResult::Succeeded);
    return started;
}

LinkResult ExchangeDriver::Run(LinkOperation op) {
    if (!Start(op)) return exchange_.LastResult();
    if (exchange_.Running()) {
        QEventLoop loop;
        connect(this, &ExchangeDriver::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return exchange_.LastResult();
}

}  // namespace zephil
