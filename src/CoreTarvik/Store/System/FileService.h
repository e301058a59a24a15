#pragma once

#include <functional>
#include <memory>

/// The service that shares the store with a PC. The system options make one while serving is wanted and there is a
/// network, and dispose of it as soon as either ends. It reports through `SystemOptions::setServingActive`.
class FileService {
public:
    using Factory = std::function<std::unique_ptr<FileService>()>;

    virtual ~FileService() = default;

    /// Throws when it cannot listen. It is then disposed of, and the next network update tries a new one.
    virtual void Activate() = 0;
    /// Closes every connection; once it returns, the service reports nothing more. A second call does nothing.
    virtual void Dispose() = 0;
};
