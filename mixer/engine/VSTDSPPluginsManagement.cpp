/*
 * Lists the VST plug-ins of a folder and runs chosen ones as effects on a stream's SourceChannel.
 * The scan loads each module briefly to read its names, then unloads it; Apply later loads a
 * separate instance for the stream. A record in the stream's VSTDSPs ties the two together: Handle
 * is the running instance, Target the plug-in it came from, and Params and Chunk the stored state.
 * A record with no Handle and no Target holds only stored values, which Apply hands to the next
 * instance of that name. Remove ends the instance and deletes its record.
 */
#include "VSTDSPPluginsManagement.h"

#include "MessageService.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace lanternmix {

namespace {

constexpr DWORD kUnicode = BASS_UNICODE;

// The fields have a fixed size and may be filled to the last byte without a terminator, so the
// search for the end stops at `Size`.
std::string FixedText(const char* Text, std::size_t Size) {
    return std::string(Text, strnlen(Text, Size));
}

}  // namespace

// The old list is cleared first, so an empty, missing or unreadable folder name leaves an empty
// list.
void ScanVSTDSPPlugins(const std::string& Folder, TVSTDSPPluginList& List) {
    List.clear();
    namespace fs = std::filesystem;
    std::error_code Ec;
    if (Folder.empty() || !fs::is_directory(Folder, Ec)) return;
    // With the error code forms a folder that cannot be read further ends the loop instead of
    // raising; the rows found so far stay.
    for (fs::directory_iterator It(Folder, Ec), End; !Ec && It != End; It.increment(Ec)) {
        try {
            const fs::path& P = It->path();
            std::error_code E2;
            // The match is exact: "Reverb.so" is probed, while "Reverb.SO" and "Reverb.so.1"
            // (extension ".1") are skipped.
            if (It->is_directory(E2) || P.extension() != ".so") continue;
            auto Plugin = std::make_unique<TVSTDSPPlugin>();
            Plugin->FileName = P.string();
            // bass_vst masks floating-point exceptions around every call into
            // the module, so a probe cannot trap on the GUI thread.
            Plugin->Handle = BASS_VST_ChannelSetDSP(0, Plugin->FileName.c_str(), kUnicode, 0);
            if (!Plugin->Handle) continue;
            BASS_VST_GetInfo(Plugin->Handle, &Plugin->Info);
            Plugin->Name = FixedText(Plugin->Info.effectName, sizeof Plugin->Info.effectName);
            if (Plugin->Name.empty()) Plugin->Name = P.stem().string();
            TVSTDSPPluginListRow Row;
            const std::string Vendor = FixedText(Plugin->Info.vendorName, sizeof Plugin->Info.vendorName);
            Row.Caption = Vendor.empty() ? Plugin->Name : Plugin->Name + " by " + Vendor;
            Row.ChannelsSupported = std::to_string(Plugin->Info.chansIn);
            BASS_VST_ChannelRemoveDSP(0, Plugin->Handle);
            Row.Plugin = std::move(Plugin);
            List.push_back(std::move(Row));
        } catch (...) {
            // A file that fails while it is handled is left out; the scan goes on.
        }
    }
}

bool TVSTDSPPlugin::Apply(TAudioDeviceStream& Stream) {
    // The instance is made beside the stream and gets its stored values
    // there; only then does it join the stream's chain, in one step. A
    // plug-in that takes its time over loading or over a state (a bank
    // rebuilt, a lock of its own held) never holds up the blocks of this
    // stream or, through them, those of any other route.
    const DWORD H = BASS_VST_ChannelSetDSP(Stream.SourceChannel, FileName.c_str(), kUnicode | BASS_VST_DETACHED, 0);
    if (!H) return false;
    // Searched by name, because a record that holds only stored values has no Target to match.
    TVSTDSPPluginAssigned* Record = Stream.FindVSTDSPPluginByName(Name);
    const bool NewRecord = !Record;
    if (NewRecord) {
        Stream.VSTDSPs.push_back(std::make_unique<TVSTDSPPluginAssigned>());
        Record = Stream.VSTDSPs.back().get();
    }
    Record->Name = Name;
    Record->Handle = H;
    Record->Target = this;
    // Has to be noted before GetParams below, which fills Params from the instance even when
    // nothing had been stored.
    Record->StoredValues = !Record->Params.empty() || !Record->Chunk.empty();
    // The chunk after the parameters: it is the whole state, so whatever it
    // holds (parameters too) wins.
    Record->SetParams();
    Record->SetChunk();
    // Reads back what the instance really holds once the chunk has had its say.
    Record->GetParams();
    if (BASS_VST_ChannelAttach(H, 0)) return true;
    // Undoes the attempt: the instance is freed, a record made here is deleted, and one that was
    // there before stays in the list without an instance.
    BASS_VST_ChannelRemoveDSP(Stream.SourceChannel, H);
    Record->Handle = 0;
    Record->Target = nullptr;
    if (NewRecord) Stream.VSTDSPs.pop_back();
    return false;
}

bool TVSTDSPPlugin::Remove(TAudioDeviceStream& Stream) {
    TVSTDSPPluginAssigned* Record = Stream.FindVSTDSPPlugin(this);
    if (!Record) return false;
    const BOOL Ok = BASS_VST_ChannelRemoveDSP(Stream.SourceChannel, Record->Handle);
    Record->Handle = 0;
    // The returned owner is discarded, which destroys the record with its stored values; `Record`
    // must not be used after this.
    Stream.ExtractVSTDSPPlugin(this);
    return Ok != 0;
}

// Resizes Params to the instance's own count, so a list stored with another length does not
// survive. Without an instance Params are left alone.
bool TVSTDSPPluginAssigned::GetParams() {
    if (!Handle) return false;
    const int Count = BASS_VST_GetParamCount(Handle);
    Params.assign(Count > 0 ? static_cast<std::size_t>(Count) : 0, 0.0f);
    for (int i = 0; i < Count; ++i) Params[static_cast<std::size_t>(i)] = BASS_VST_GetParam(Handle, i);
    return Count > 0;
}

bool TVSTDSPPluginAssigned::SetParams() {
    for (std::size_t i = 0; i < Params.size(); ++i) BASS_VST_SetParam(Handle, static_cast<int>(i), Params[i]);
    return !Params.empty();
}

bool TVSTDSPPluginAssigned::GetChunk() {
    if (!Handle) return false;
    DWORD Length = 0;
    // FALSE asks for the whole bank, not just the current program; SetChunk passes the same value
    // so that the two match.
    const char* Bytes = BASS_VST_GetChunk(Handle, FALSE, &Length);
    if (!Bytes || Length == 0) {
        Chunk.clear();
        return false;
    }
    // Copied, because the memory belongs to the plug-in side and is not ours to keep.
    Chunk.assign(reinterpret_cast<const std::uint8_t*>(Bytes), reinterpret_cast<const std::uint8_t*>(Bytes) + Length);
    return true;
}

bool TVSTDSPPluginAssigned::SetChunk() {
    if (!Handle || Chunk.empty()) return false;
    const DWORD Answer =
        BASS_VST_SetChunk(Handle, FALSE, reinterpret_cast<const char*>(Chunk.data()), static_cast<DWORD>(Chunk.size()));
    // Both 0 and -1 count as a refusal.
    return Answer != 0 && Answer != static_cast<DWORD>(-1);
}

// Needs the record to be in the stream's list still, so it has to be called before Remove.
void CloseVSTDSPPluginEditors(const TVSTDSPPlugin* Plugin, TAudioDeviceStream& Stream) {
    const TVSTDSPPluginAssigned* Record = Stream.FindVSTDSPPlugin(Plugin);
    if (!Record) return;
    if (TMessageService* S = GetMessageService()) S->CloseVSTDSPPluginEditors(Record->Handle);
}

// A null `Plugin` finds nothing; otherwise it would match records whose Target is null.
TVSTDSPPluginAssigned* TAudioDeviceStream::FindVSTDSPPlugin(const TVSTDSPPlugin* Plugin) const {
    for (const auto& R : VSTDSPs)
        if (R->Target == Plugin && Plugin) return R.get();
    return nullptr;
}

TVSTDSPPluginAssigned* TAudioDeviceStream::FindVSTDSPPluginByName(const std::string& PluginName) const {
    for (const auto& R : VSTDSPs)
        if (R->Name == PluginName) return R.get();
    return nullptr;
}

// Hands the record to the caller and closes the gap in the list; records behind it move down one
// place.
std::unique_ptr<TVSTDSPPluginAssigned> TAudioDeviceStream::ExtractVSTDSPPlugin(const TVSTDSPPlugin* Plugin) {
    for (auto It = VSTDSPs.begin(); It != VSTDSPs.end(); ++It)
        if (Plugin && (*It)->Target == Plugin) {
            std::unique_ptr<TVSTDSPPluginAssigned> R = std::move(*It);
            VSTDSPs.erase(It);
            return R;
        }
    return nullptr;
}

// Refreshes parameters only; chunks keep what was last read or stored.
void TAudioDeviceStream::GetAllActiveVSTDSPParams() {
    for (auto& R : VSTDSPs) R->GetParams();
}

void TAudioDeviceStream::FreeVSTDSPs() { VSTDSPs.clear(); }

void TAudioDeviceStream::StopAllVSTDSPs() {
    // Runs from the end because Remove erases the record at `i`, which leaves the lower indexes
    // valid. The size is checked again in case more than one record has gone. Records without a
    // running instance are kept with their stored values.
    for (std::size_t i = VSTDSPs.size(); i-- > 0;) {
        if (i >= VSTDSPs.size()) continue;
        TVSTDSPPluginAssigned* R = VSTDSPs[i].get();
        if (R->Handle && R->Target) {
            TVSTDSPPlugin* Target = R->Target;
            CloseVSTDSPPluginEditors(Target, *this);
            Target->Remove(*this);
        }
    }
}

}  // namespace lanternmix
