// The least internal agent controller the plug-in tests need: remembered agents get plain
// configurations and the instance keeps its own minimum height. Base chooses the variant (several
// command lines, or one current command line).
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"

template <class Base = SystemViewInternalAgentController>
class TestAgentController : public Base
{
public:
    using Base::Base;
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override
    {
        ++attachments;
        this->template _initFromArbelo<SystemViewInternalAgentConfig>();
    }
    int attachments = 0;

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent) override
    {
        return new SystemViewInternalAgentConfig(this->instance(), record, agent);
    }
};
