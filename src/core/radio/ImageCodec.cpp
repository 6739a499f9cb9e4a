#include "radio/ImageCodec.h"

#include <string>

#include "image/Channel.h"
#include "image/Option.h"
#include "signalling/CommuBook.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"

namespace zephil {

namespace {

template <typename Encoder>
void RunEncoder(const char* name, Encoder encode, CommImage& image, const UserIo& io) {
    if (!image.CommDataOK) return;
    if (encode()) return;
    image.CommDataOK = false;
    io.prompter.ask(std::string(name) + "Error", Buttons::Ok, Icon::None);
}

}  // namespace

void SetCommDataByAllData(RadioData& data, CommImage& image, const UserIo& io) {
    SignalRecord& s = data.signalling;
    RunEncoder(
        "SetCommDataByFrequency", [&] { return SetCommDataByFrequency(data.channels, image); }, image, io);
    RunEncoder(
        "SetCommDataByOption", [&] { return SetCommDataByOption(s.Option, s.DTMF.SendTime, image); }, image,
        io);
    RunEncoder("SetCommDataBy5Tone", [&] { return SetCommDataBy5Tone(s.Tone5, image); }, image, io);
    RunEncoder("SetCommDataByDTMF", [&] { return SetCommDataByDTMF(s.DTMF, image); }, image, io);
    RunEncoder(
        "SetCommDataByDTMFCommuBook", [&] { return SetCommDataByDTMFCommuBook(data.book, image); }, image,
        io);
}

void SetAllDataByCommData(RadioData& data, const CommImage& image) {
    SignalRecord& s = data.signalling;
    SetFrequencyByCommData(data.channels, image);
    GetCommDataByOption(image, s.Option, s.DTMF.SendTime);
    Set5ToneByCommData(image, s.Tone5);
    SetDTMFByCommData(image, s.DTMF);
    SetCommuBookByCommData(image, data.book);
}

}  // namespace zephil
