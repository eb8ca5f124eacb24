#include "platform/Prompts.h"

#include "platform/ScriptedPrompts.h"

namespace platform {

namespace {
Prompts* g_prompts = nullptr;

Prompts& fallback()
{
    static ScriptedPrompts quiet;
    return quiet;
}
} // namespace

Prompts& prompts()
{
    return g_prompts ? *g_prompts : fallback();
}

void setPrompts(Prompts* p)
{
    g_prompts = p;
}

} // namespace platform
