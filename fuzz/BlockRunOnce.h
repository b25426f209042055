// One fuzz input through the block programs: the reader builds the tree with a node factory on a
// fresh environment (no board), the root runs for a few 20 ms frames, then the flag falls and the run
// winds down; the two flat listings read the same text. Shared by the libFuzzer target and the fuzz
// smoke seeds.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "blocks/nodes/NodeFactory.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/reader/BlockReader.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"

namespace kivo_fuzz {

// Returns the number of nodes below the root, so that callers can keep the work from being optimised away.
inline size_t BlockRunOnce(std::string_view bytes) {
  using namespace KIVO;
  constexpr int FRAMES = 10;
  engine::Loop::Reset();
  engine::GameObject* host = engine::GameObject::Create("Host");
  OperatingEnvironment* environment = host->AddComponent<OperatingEnvironment>();
  host->AddComponent<CourseState>();
  NodeFactory factory;
  factory.SetOperatingEnvironment(environment);
  BlockReader reader;
  reader.SetNodeFactory(&factory);
  size_t nodes = 0;
  try {
    environment->SetIsOperating(true);
    environment->Initialize();
    reader.XmlToStringArray(bytes);
    nodes = reader.RootNode()->childs.size();
    engine::Task<BlockValue> run = reader.RootNode()->GetValue();
    for (int i = 0; i < FRAMES && !run.IsCompleted(); ++i) engine::Loop::Tick(0.02);
    environment->SetIsOperating(false);
    // Waits are not cut short: a long one is left to the reset below.
    for (int i = 0; i < FRAMES && !run.IsCompleted(); ++i) engine::Loop::Tick(0.02);
  } catch (const std::exception&) {
    // A document that cannot be read is a valid outcome.
  }
  for (auto read : {&BlockReader::XmlToStringArrayForAcrylicMoodLamp, &BlockReader::XmlToStringArrayForHamburger}) {
    try {
      (reader.*read)(bytes);
      nodes += reader.Blocks().size();
    } catch (const std::exception&) {
      // Duplicate keys and over-long listings fail the listing; so does a malformed document.
    }
  }
  engine::Loop::Reset();
  return nodes;
}

}  // namespace kivo_fuzz
