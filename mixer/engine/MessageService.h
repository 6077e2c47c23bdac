#pragma once
// What the engine asks of the program's shell: message boxes and questions,
// and the three notifications the engine sends back (a recording stopped, the
// editors of a plug-in instance must close). The shell implements it; tests
// script it. Called on the GUI thread only.
#include <string>

namespace lanternmix {

class TAudioDeviceStream;

enum class TMessageKind { Error, Warning, Information };
enum class TMessageButtons { Cancel, Ok, YesCancel, YesNo, OkCancel };
enum class TMessageAnswer { Cancel, Ok, Yes, No };

class TMessageService {
public:
    virtual ~TMessageService() = default;
    /// Shows a message box with the given buttons and returns the answer.
    virtual TMessageAnswer ShowMessage(TMessageKind Kind, const std::string& Text, TMessageButtons Buttons) = 0;
    /// A recording of `Stream` stopped (reset the record button, refresh the icons).
    virtual void RecordingStopped(TAudioDeviceStream& Stream) = 0;
    /// Close every editor window that shows the plug-in instance `DSPHandle`.
    virtual void CloseVSTDSPPluginEditors(unsigned DSPHandle) = 0;
};

/// The service the engine uses; nullptr (the default) drops every message.
/// Set by the shell at start, before any stream is enabled.
void SetMessageService(TMessageService* Service);
TMessageService* GetMessageService();

}  // namespace lanternmix
