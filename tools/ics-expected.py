#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The days each event of a calendar file touches, worked out apart from the program.

    tools/ics-expected.py tests/data/ics/*.ics          # writes tests/data/ics/expected/NAME.days
    tools/ics-expected.py --print FILE.ics              # to stdout

Reads with python3-icalendar (4.x, Debian 12) and expands with python3-dateutil's rrule; needs
python3-tz. Days are local dates of Asia/Tokyo within WINDOW: an all-day event on the dates it
names (DTEND exclusive, one day when it has none), a timed one on the dates its span
[start, end) touches, a floating time on the date written. The expansion follows RFC 5545 where
dateutil differs from it:

- DTSTART is always an instance, also when the rule does not produce it (dateutil leaves an
  unsynchronised DTSTART out); COUNT then counts the rule's own instances, as libical and
  KCalendarCore do (the RFC leaves that set undefined);
- every RRULE, RDATE (DATE, DATE-TIME, PERIOD with its own length) and EXDATE is used; a DATE
  EXDATE of a timed series leaves out the instances on that date of the series' own zone;
- RECURRENCE-ID replaces the instance it names, RANGE=THISANDFUTURE also every later one
  (moved by the same offset, with the override's length and summary); a DATE-TIME
  RECURRENCE-ID at midnight names the instance of an all-day series on that date;
- UNTIL is compared in the series' own time (a DATE UNTIL includes that whole day);
- cancelled events and cancelled instances are not shown;
- rules finer than a day are expanded to the days they touch (bounded by the window).

The files in expected/ were generated once with this script and reviewed by hand;
tests/data/ics/README.md lists where they were corrected.
"""

import datetime
import re
import sys
from pathlib import Path

import icalendar
import pytz
from dateutil import rrule
from icalendar.timezone_cache import _timezone_cache

WINDOW = (datetime.date(1996, 1, 1), datetime.date(2030, 12, 31))
LOCAL = pytz.timezone('Asia/Tokyo')
# Each rule stops after this many instances; the window ends every other one first.
MAX_INSTANCES = 2_000_000


def one_line(text):
    line = ''.join(' ' if ord(c) < 0x20 or ord(c) == 0x7f else c for c in text).strip(' ')
    return line or '（無題）'


def is_date(v):
    return isinstance(v, datetime.date) and not isinstance(v, datetime.datetime)


def value(component, name):
    p = component.get(name)
    if p is None:
        return None
    if isinstance(p, list):
        p = p[0]
    return getattr(p, 'dt', None)


def local_days(start, end):
    """The dates of Asia/Tokyo that [start, end) touches."""
    if is_date(start):
        last = (end if is_date(end) else end.date()) - datetime.timedelta(days=1) if end is not None else start
        last = max(last, start)
        return start, last
    if start.tzinfo is not None:
        s = start.astimezone(LOCAL)
        e = end.astimezone(LOCAL) if end is not None and end.tzinfo is not None else None
        if e is None and end is not None:
            e = LOCAL.localize(end)
    else:
        s = start
        e = end.replace(tzinfo=None) if isinstance(end, datetime.datetime) else end
    if e is None or e <= s:
        return s.date(), s.date()
    return s.date(), (e - datetime.timedelta(seconds=1)).date()


def instant(v, master_start):
    """A key comparing an instance with RECURRENCE-ID and EXDATE values."""
    if is_date(master_start):
        return v if is_date(v) else v.date()
    if is_date(v):
        return ('date', v)
    if v.tzinfo is not None:
        return v.astimezone(pytz.utc)
    if master_start.tzinfo is not None:
        return master_start.tzinfo.localize(v).astimezone(pytz.utc)
    return v


def length_of(component, start):
    end = value(component, 'DTEND')
    if end is not None:
        if is_date(start) != is_date(end):
            if is_date(start):
                end = end.date() if isinstance(end, datetime.datetime) else end
            else:
                return None
        try:
            return end - start
        except TypeError:
            # one floating, one with a zone: the zone of the start applies to both
            if start.tzinfo is not None:
                return start.tzinfo.localize(end) - start if end.tzinfo is None else end - start
            return end.replace(tzinfo=None) - start
    duration = component.get('DURATION')
    if duration is not None:
        return duration.dt
    return datetime.timedelta(days=1) if is_date(start) else datetime.timedelta(0)


def rule_instances(rule_text, start, window_end):
    """The starts a rule gives, DTSTART included, in the series' own time."""
    naive = start if is_date(start) else start.replace(tzinfo=None)
    if is_date(naive):
        naive = datetime.datetime(naive.year, naive.month, naive.day)
    # UNTIL in the series' own wall time, as dateutil steps in wall time
    text = rule_text
    m = re.search(r'UNTIL=([0-9TZ]+)', text)
    if m:
        until = m.group(1)
        if len(until) == 8:
            u = datetime.datetime.strptime(until, '%Y%m%d') + datetime.timedelta(days=1, seconds=-1)
        else:
            u = datetime.datetime.strptime(until.rstrip('Z'), '%Y%m%dT%H%M%S')
            if until.endswith('Z') and not is_date(start) and start.tzinfo is not None:
                u = pytz.utc.localize(u).astimezone(start.tzinfo).replace(tzinfo=None)
            elif is_date(start):
                u = datetime.datetime(u.year, u.month, u.day, 23, 59, 59)
        text = text.replace(m.group(0), 'UNTIL=' + u.strftime('%Y%m%dT%H%M%S'))
    count = None
    m = re.search(r'COUNT=(\d+)', text)
    if m:
        count = int(m.group(1))
        text = re.sub(r';?COUNT=\d+', '', text)
    rule = rrule.rrulestr(text, dtstart=naive, cache=False)
    stop = datetime.datetime.combine(window_end + datetime.timedelta(days=2), datetime.time())
    found = []
    for t in rule:
        if t > stop or len(found) >= MAX_INSTANCES or (count is not None and len(found) >= count):
            break
        found.append(t)
    if is_date(start):
        return [t.date() for t in found]
    if start.tzinfo is not None:
        return [localize(start.tzinfo, t) for t in found]
    return found


def localize(zone, t):
    if hasattr(zone, 'localize'):
        return zone.localize(t)
    return t.replace(tzinfo=zone)


def same_kind(v, start):
    """An RDATE or EXDATE value in the form of DTSTART."""
    if is_date(start):
        return v if is_date(v) else v.date()
    if is_date(v):
        v = datetime.datetime(v.year, v.month, v.day)
    if v.tzinfo is None and start.tzinfo is not None:
        return localize(start.tzinfo, v)
    return v


def rdates(component, start):
    """(start, length or None) of each RDATE."""
    result = []
    props = component.get('RDATE')
    if props is None:
        return result
    for p in props if isinstance(props, list) else [props]:
        for d in p.dts:
            v = d.dt
            if isinstance(v, tuple):
                s, e = v
                own = e if isinstance(e, datetime.timedelta) else e - s
                result.append((same_kind(s, start), own))
            else:
                result.append((same_kind(v, start), None))
    return result


def exdates(component, start):
    """The instants left out, and the dates of a timed series left out whole."""
    result, dates = set(), set()
    props = component.get('EXDATE')
    if props is None:
        return result, dates
    for p in props if isinstance(props, list) else [props]:
        for d in p.dts:
            if is_date(d.dt) and not is_date(start):
                dates.add(d.dt)
            else:
                result.add(instant(same_kind(d.dt, start), start))
    return result, dates


def cancelled(component):
    return str(component.get('STATUS', '')).upper() == 'CANCELLED'


def expand(events):
    """{(uid, summary): set of dates} for the VEVENTs of one file."""
    days = {}

    def show(component, start, length):
        if cancelled(component):
            return
        end = start + length if length is not None else None
        first, last = local_days(start, end)
        first, last = max(first, WINDOW[0]), min(last, WINDOW[1])
        key = (str(component.get('UID', '')), one_line(str(component.get('SUMMARY', ''))))
        d = first
        while d <= last:
            days.setdefault(key, set()).add(d)
            d += datetime.timedelta(days=1)

    by_uid = {}
    for e in events:
        by_uid.setdefault(str(e.get('UID', '')) or id(e), []).append(e)
    for group in by_uid.values():
        masters = [e for e in group if e.get('RECURRENCE-ID') is None]
        overrides = [e for e in group if e.get('RECURRENCE-ID') is not None]
        if not masters:
            # Changed instances whose series is not in the file stand for themselves.
            masters, overrides = overrides, []
        used = set()
        for master in masters:
            start = value(master, 'DTSTART')
            if start is None:
                continue
            length = length_of(master, start)
            instances = [(start, None)]
            rules = master.get('RRULE')
            for r in rules if isinstance(rules, list) else ([rules] if rules is not None else []):
                text = r.to_ical().decode()
                instances += [(t, None) for t in rule_instances(text, start, WINDOW[1])]
            instances += rdates(master, start)
            excluded, excluded_dates = exdates(master, start)
            seen = set()
            for s, own in sorted(instances, key=lambda x: instant(x[0], start) if not is_date(start) else x[0]):
                key = instant(s, start)
                if key in seen:
                    continue
                seen.add(key)
                if key in excluded or (excluded_dates and s.date() in excluded_dates):
                    continue
                # The override of this very instance, else the latest THISANDFUTURE before it.
                exact, future = None, None
                for o in overrides:
                    rid_prop = o.get('RECURRENCE-ID')
                    rid = instant(rid_prop.dt, start)
                    if rid == key:
                        exact = o
                    elif str(rid_prop.params.get('RANGE', '')).upper() == 'THISANDFUTURE' and _after(key, rid):
                        if future is None or _after(rid, instant(future.get('RECURRENCE-ID').dt, start)):
                            future = o
                replaced = exact is not None or future is not None
                if exact is not None:
                    used.add(id(exact))
                    ostart = value(exact, 'DTSTART')
                    if ostart is not None:
                        show(exact, ostart, length_of(exact, ostart))
                elif future is not None:
                    ostart = value(future, 'DTSTART')
                    if ostart is not None:
                        offset = ostart - same_kind(future.get('RECURRENCE-ID').dt, ostart)
                        show(future, s + offset, length_of(future, ostart))
                if not replaced:
                    show(master, s, own if own is not None else length)
        for o in overrides:
            if id(o) not in used:
                ostart = value(o, 'DTSTART')
                if ostart is not None:
                    show(o, ostart, length_of(o, ostart))
    return days


def _after(key, rid):
    try:
        return key > rid
    except TypeError:
        return False


def read(path):
    data = Path(path).read_bytes()
    # Unfolding restores the octets, also inside a character cut by the fold.
    data = re.sub(rb'\r?\n[ \t]', b'', data)
    _timezone_cache.clear()
    calendars = icalendar.Calendar.from_ical(data.decode('utf-8'), multiple=True)
    events = []
    for c in calendars:
        events += [e for e in c.walk('VEVENT')]
    return events


def render(path):
    lines = [
        '# Days each event touches, %s..%s, TZ=Asia/Tokyo; from tools/ics-expected.py' % WINDOW,
        '# "== UID | SUMMARY", then "YYYY-MM DD DD ..." per month.',
    ]
    try:
        days = expand(read(path))
    except Exception as error:  # noqa: BLE001 - a file icalendar cannot read has no expected days
        lines.append('# icalendar/dateutil could not read this file: %s' % str(error).replace('\n', ' ')[:200])
        days = {}
    for (uid, summary) in sorted(days):
        lines.append('== %s | %s' % (uid or '*', summary))
        months = {}
        for d in sorted(days[(uid, summary)]):
            months.setdefault(d.strftime('%Y-%m'), []).append('%02d' % d.day)
        for month, ds in months.items():
            lines.append(month + ' ' + ' '.join(ds))
    return '\n'.join(lines) + '\n'


def main(args):
    if args[:1] == ['--print']:
        for path in args[1:]:
            sys.stdout.write(render(path))
        return 0
    for path in args:
        p = Path(path)
        out = p.parent / 'expected' / (p.stem + '.days')
        # An expectation written by hand (a third line "# by hand: why") is kept.
        if out.exists() and any(l.startswith('# by hand:') for l in out.read_text(encoding='utf-8').split('\n')[:4]):
            continue
        out.write_text(render(p), encoding='utf-8')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
