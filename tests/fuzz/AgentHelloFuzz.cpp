// The session agent's first line from the backend, and the title field it
// carries: a title passed as a field comes back as the cleaned title.

#include "platform/AgentProtocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<AgentHello> hello = Agent_Hello_Parse(bytes)) {
        if (!hello->program.empty() && hello->program.front() != '/')
            std::abort();
        if (!hello->queue.empty() && !(Valid_Queue_Name(hello->queue) && Valid_Job_Id(hello->jobId)))
            std::abort();
    }
    const std::string clean = Clean_Job_Title(bytes);
    if (clean.size() > kJobTitleLimit || Title_From_Field(Title_Field(bytes)) != clean)
        std::abort();
    return 0;
}
