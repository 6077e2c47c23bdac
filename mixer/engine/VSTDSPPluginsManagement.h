#pragma once
// VST2 plug-ins as DSPs on a stream's SourceChannel: the scan of the plug-in
// folder, the listed plug-ins and the instances a stream holds. GUI thread.
#include "AudioDevices.h"

#include "bass_vst.h"

#include <memory>
#include <string>
#include <vector>

namespace lanternmix {

/// One plug-in file found by the scan.
class TVSTDSPPlugin {
public:
    std::string Name;      ///< effect name, or the file name without folder and extension
    std::string FileName;  ///< full path
    THandle Handle = 0;    ///< the scan's probe instance (no longer valid after the scan)
    BASS_VST_INFO Info{};

    /// Creates an instance for `Stream`'s SourceChannel; a record of the same
    /// name (read from a state file) hands its stored values to it, the
    /// parameters first, then the chunk, before it joins the channel's chain
    /// (no block runs it half set up). False when the library cannot create
    /// the instance.
    bool Apply(TAudioDeviceStream& Stream);
    /// Removes this plug-in's instance from `Stream`; false when it has none.
    bool Remove(TAudioDeviceStream& Stream);
};

/// One plug-in instance of a stream.
class TVSTDSPPluginAssigned {
public:
    std::string Name;
    THandle Handle = 0;              ///< the live instance, 0 when not applied
    TVSTDSPPlugin* Target = nullptr; ///< not owned; nil for a record read from a state file
    TVSTDSPPluginParams Params;
    /// The plug-in's whole state (its bank chunk), for plug-ins that keep one;
    /// empty otherwise. Handed to the instance after Params.
    TVSTDSPPluginChunk Chunk;
    bool Activate = false;
    /// The instance runs values read from a state file rather than one of the
    /// plug-in's own programs (whose index the file does not keep), until a
    /// program is chosen for it.
    bool StoredValues = false;

    /// Reads every parameter of the live instance; true with at least one.
    bool GetParams();
    /// Writes Params into the live instance in order; true with at least one.
    bool SetParams();
    /// Reads the live instance's chunk into Chunk (empty when the plug-in
    /// keeps none); true with a chunk. Without an instance Chunk stays.
    bool GetChunk();
    /// Hands Chunk to the live instance; true when the plug-in took it.
    bool SetChunk();
};

/// A row of the plug-in list: caption (name, " by " vendor), the input channel
/// count as text, and the plug-in (owned by the list).
struct TVSTDSPPluginListRow {
    std::string Caption;
    std::string ChannelsSupported;
    std::unique_ptr<TVSTDSPPlugin> Plugin;
};
using TVSTDSPPluginList = std::vector<TVSTDSPPluginListRow>;

/// Empties `List` and fills it from every "*.so" file of `Folder` (not
/// folders), in the order the file system gives them. Files that are not
/// loadable plug-ins, or fail while probed, are left out without a message.
void ScanVSTDSPPlugins(const std::string& Folder, TVSTDSPPluginList& List);

/// Asks the shell to close every editor window of `Stream`'s instance of `Plugin`.
void CloseVSTDSPPluginEditors(const TVSTDSPPlugin* Plugin, TAudioDeviceStream& Stream);

}  // namespace lanternmix
