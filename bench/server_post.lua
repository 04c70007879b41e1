-- wrk: every request posts a new game's line, as a subject's browser does at the end of a game.
-- Each thread numbers its games in a range of its own; the subjects are spread over 1000 files
-- per run, so that no two posts of a bench carry the same line.
local threads = {}
function setup(thread)
  thread:set("first_game", #threads * 100000000)
  table.insert(threads, thread)
end

-- wrk ... -- RUN_ID KEY: ids of a run of their own, so that every run posts new games.
function init(args)
  run_id = args[1]
  key = args[2]
  games = 0
  created = 0
end

function request()
  games = games + 1
  local game = first_game + games
  local drops = game % 97
  local body = string.format("0,B%s_%d_|_2->1;%3d+00;  10=   0+  0_|_1;16,%02d,010_\r\n",
                             run_id, game % 1000, drops, drops)
  return wrk.format("POST", "/results", {
    ["Content-Type"] = "text/plain; charset=utf-8",
    ["X-Study-Key"] = key,
    ["Idempotency-Key"] = "bench-" .. run_id .. "-" .. game,
  }, body)
end

function response(status, headers, body)
  if status == 201 then created = created + 1 end
end

function done(summary, latency, requests)
  local stored = 0
  for _, thread in ipairs(threads) do stored = stored + thread:get("created") end
  io.write(string.format("RESULT requests=%d seconds=%.3f non2xx=%d errors=%d p50_us=%d " ..
                         "p99_us=%d created=%d\n", summary.requests, summary.duration / 1e6,
                         summary.errors.status, summary.errors.connect + summary.errors.read +
                         summary.errors.write + summary.errors.timeout,
                         latency:percentile(50), latency:percentile(99), stored))
end
