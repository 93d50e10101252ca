// The session agent's first line from the backend, and the title field it
// carries: a title passed as a field comes back as the cleaned title.

#include "platform/AgentProtocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<AgentHello> hello = agentHelloParse(bytes)) {
        if (!hello->program.empty() && hello->program.front() != '/')
            std::abort();
        if (!hello->queue.empty() && !(validQueueName(hello->queue) && validJobId(hello->jobId)))
            std::abort();
    }
    const std::string clean = cleanJobTitle(bytes);
    if (clean.size() > kJobTitleLimit || titleFromField(titleField(bytes)) != clean)
        std::abort();
    return 0;
}
