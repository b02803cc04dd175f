-- calculator.lua: run before every Lua script of Vocitor.
--
-- It defines the six functions the find/replace dialog calls in its "Lua template" mode. There the
-- pattern is a Lua pattern (as string.find takes it) and the replacement is a string.gsub replacement
-- (%0 the whole match, %1 .. %9 the captures, %% a percent sign). The text is the editor's text as
-- WText gives it: paragraphs end with "\r", one byte per character.
--
-- Edit this file to change what the Lua mode does; keep the six function names.

local SEP = "\3"

local function split(s, sep)
  local fields, from = {}, 1
  while true do
    local at = string.find(s, sep, from, true)
    if not at then
      fields[#fields + 1] = string.sub(s, from)
      return fields
    end
    fields[#fields + 1] = string.sub(s, from, at - 1)
    from = at + #sep
  end
end

-- The request of the find/replace dialog: pattern, replacement, page (0 find, 1 replace), and the
-- captions of the count and list reports. nil while there is no dialog or no pattern.
function frRequest()
  local state = OtherUtils("", 4)
  if state == nil or state == "" then return nil end
  local f = split(state, SEP)
  local page = tonumber(f[4]) or 0
  local request = {
    pattern = (page == 0) and (f[1] or "") or (f[2] or ""),
    replacement = f[3] or "",
    page = page,
    countCaption = f[5] or "",
    listCaption = f[6] or "",
  }
  if request.pattern == "" then return nil end
  return request
end

-- The next non-empty match at or after byte `init`: start, end and the captures; nil when none.
-- A pattern Lua cannot read is reported once and counts as no match.
local function nextMatch(text, pattern, init)
  while init <= #text + 1 do
    local found = { pcall(string.find, text, pattern, init) }
    if not found[1] then
      MsgDlg(tostring(found[2]), "", 0, 0, 0, 0)
      return nil
    end
    local s, e = found[2], found[3]
    if not s then return nil end
    if e >= s then return s, e, { table.unpack(found, 4) } end
    init = s + 1
  end
  return nil
end

-- The replacement for one match.
local function replacementFor(replacement, whole, captures)
  return (string.gsub(replacement, "%%([%d%%])", function(d)
    if d == "%" then return "%" end
    if d == "0" then return whole end
    local capture = captures[tonumber(d)]
    if capture == nil and d == "1" and #captures == 0 then capture = whole end
    if type(capture) == "number" then capture = tostring(capture) end
    return capture or ""
  end))
end

local function caption(template, tab)
  local name = WName(tab)
  if name == "" then name = tostring(tab == 0 and 16 or tab) end
  return (string.gsub(template, "%%s", function() return name end))
end

-- Find next: selects the next match after the selection; with none, the caret goes to the start.
function frFindNext()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  local text = WText(tab)
  local selStart, selLength = WSel(tab)
  local s, e = nextMatch(text, r.pattern, selStart + selLength + 1)
  if s then
    WSel(tab, s - 1, e - s + 1)
  else
    WSel(tab, 0, 0)
  end
end

-- Replace: a selection that is exactly a match is replaced; then the next match is found.
function frReplace()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  local selected = WSetSelText(tab)
  if selected ~= "" then
    local s, e, captures = nextMatch(selected, r.pattern, 1)
    if s == 1 and e == #selected then
      WSetSelText(tab, replacementFor(r.replacement, selected, captures))
    end
  end
  frFindNext()
end

-- The matches of the whole text in order: {start, end, replacement}.
local function allMatches(text, r)
  local matches, init = {}, 1
  while true do
    local s, e, captures = nextMatch(text, r.pattern, init)
    if not s then return matches end
    local whole = string.sub(text, s, e)
    matches[#matches + 1] = { s, e, replacementFor(r.replacement, whole, captures) }
    init = e + 1
  end
end

-- Replace all in one step: the whole text is rewritten and the number of replacements shown.
function frTotalReplace()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  local text = WText(tab)
  local matches = allMatches(text, r)
  if #matches > 0 then
    local parts, from = {}, 1
    for _, m in ipairs(matches) do
      parts[#parts + 1] = string.sub(text, from, m[1] - 1)
      parts[#parts + 1] = m[3]
      from = m[2] + 1
    end
    parts[#parts + 1] = string.sub(text, from)
    WSel(tab, 0, #text)
    WSetSelText(tab, table.concat(parts))
    WSel(tab, 0, 0)
  end
  MsgDlg(tostring(#matches), "", 0, 0, 0, 6)
end

-- Replace all match by match, from the last to the first, so the formatting around each match stays.
function frFancyTotalReplace()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  local matches = allMatches(WText(tab), r)
  for i = #matches, 1, -1 do
    local m = matches[i]
    WSel(tab, m[1] - 1, m[2] - m[1] + 1)
    WSetSelText(tab, m[3])
  end
  WSel(tab, 0, 0)
  MsgDlg(tostring(#matches), "", 0, 0, 0, 6)
end

-- All matches as a report: position (from 1) and the matched text, one a line.
function frAllSuitable()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  local text = WText(tab)
  local lines = {}
  for _, m in ipairs(allMatches(text, r)) do
    lines[#lines + 1] = m[1] .. "\t" .. string.sub(text, m[1], m[2])
  end
  print(caption(r.listCaption, tab) .. "\r\n\r\n" .. table.concat(lines, "\r\n"))
end

-- The number of matches as a report.
function frNumberOfSuitable()
  local r = frRequest()
  if not r then return end
  local tab = WActive()
  print(caption(r.countCaption, tab) .. ": " .. #allMatches(WText(tab), r))
end
