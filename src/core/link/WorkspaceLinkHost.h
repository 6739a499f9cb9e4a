// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working data's side of an exchange, one for every program: the save
// question before a read, the identity rules, the encoders and the write
// plan's channels, and after a read the decoders, the radio's band and the
// untitled "new.dat" with a fresh snapshot. A program supplies only how it
// asks and shows: the prompter of its UserIo, the file dialogs of a save,
// the redraw, the view of the embedded information, and the words it adds to
// a refusal.
#include <set>

#include "base/Texts.h"
#include "datafile/FileCommands.h"
#include "datafile/Workspace.h"
#include "link/LinkIo.h"

namespace zephil {

// The working data after a read: the band set of the radio (RadioBandIndex and
// RadioBandText of the identity) adopted, image decoded, the data an untitled
// "new.dat" with a fresh snapshot. Also what a saved image of a read gives.
void TakeReadImage(Workspace& ws, const CommImage& image);

class WorkspaceLinkHost : public LinkHost {
public:
    // ws must outlive the host; io is held by value (its prompter and texts
    // must outlive the host too).
    WorkspaceLinkHost(Workspace& ws, UserIo io) : ws_(ws), io_(io) {}

    bool OfferSave() override;
    bool CheckIdentity(const RadioIdentityReply& reply, LinkOperation op) override;
    void EncodeAllData(CommImage& image) override;
    std::set<int> ChannelNumbers() override;
    void ReadSucceeded(const RadioIdentityReply& radio, const CommImage& image) override;

    // The identification reply of the last exchange.
    const RadioIdentityReply& Radio() const { return radio_; }
    bool EncodeFailed() const { return encodeFailed_; }
    bool IdentityRefused() const { return identityRefused_; }

protected:
    Workspace& Ws() { return ws_; }
    const UserIo& Io() const { return io_; }

    // The open and save dialogs of the save command.
    virtual FileChooser& Files() = 0;
    // The working data were replaced or renamed: grid and title drawn again.
    virtual void DataChanged() {}
    // The identity rules refused the radio and have shown their messages;
    // identity holds what the radio reported.
    virtual void IdentityRefusedBy(const RadioIdentity& identity, LinkOperation op) {
        (void)identity;
        (void)op;
    }

private:
    Workspace& ws_;
    UserIo io_;
    RadioIdentityReply radio_;
    bool encodeFailed_ = false;
    bool identityRefused_ = false;
};

}  // namespace zephil
