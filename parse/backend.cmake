# The back-end client: record operations and named functions over the table-service client,
# and the settings poll and video index query built on it.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_client.cpp)
  add_library(fennick_parse STATIC backend_client.cpp globals_poll.cpp server_time.cpp video_index.cpp)
  target_include_directories(fennick_parse PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(fennick_parse
    PUBLIC fennick_dynamodb engine_core engine_net engine_storage nlohmann_json::nlohmann_json
    PRIVATE engine_crypto engine_platform fennick_warnings)
endif()
